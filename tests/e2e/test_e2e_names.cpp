// Letters the records cannot hold, typed at the sign-in: Ё and ё are kept
// as Е and е, and the player signs in again with the letters that were
// stored; Latin letters with marks are kept as their plain letters, a
// letter kept as two (ß) whole or, where the field has room for one only,
// not at all.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

TEST(Names, YoIsStoredAsYeInTheNameAndThePassword) {
    fs::path dir = game_dir();
    // A new player, then the self-play driver plays the match out and leaves.
    script(dir, "new.txt",
           "seed 5\n"
           "key Enter\n"  // the title screen
           "key Enter\n"  // the row "new player"
           "text Алёна\n"
           "key Enter\n"
           "text Ёлка\n"
           "key Enter\n"
           "key Enter\n");  // the pause after the password
    Result r = qor(dir, {"--script", "new.txt", "--bot", "1", "--trace", "new.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto trace = lines(dir / "new.jsonl");
    auto signin = events(trace, "signin");
    ASSERT_EQ(signin.size(), 1u);
    EXPECT_NE(signin[0].find(R"("name":"Алена               ","new":true)"), std::string::npos)
        << signin[0];
    auto saved = events(trace, "records");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find(R"("name":"Алена               ")"), std::string::npos) << saved[0];
    EXPECT_NE(saved[0].find(R"("saved":true)"), std::string::npos) << saved[0];
    const auto at = saved[0].find(R"("number":)");
    ASSERT_NE(at, std::string::npos);
    const int place = std::stoi(saved[0].substr(at + 9));

    // Signing in again on that row: the password typed with Е is the one
    // stored; with е (another letter) it is refused.
    const struct {
        const char* password;
        bool accepted;
    } tries[] = {{"Елка", true}, {"елка", false}};
    for (const auto& t : tries) {
        SCOPED_TRACE(t.password);
        std::string s = "seed 5\nkey Enter\n";
        for (int i = 0; i <= place; ++i) s += "key Down\n";  // from "new player" down to the row
        // Refused, the sign-in screen comes back and F10 leaves from there.
        s += std::string("key Enter\ntext ") + t.password + "\nkey Enter\nkey F10\nkey y\n";
        script(dir, "again.txt", s);
        r = qor(dir, {"--script", "again.txt", "--trace", "again.jsonl"});
        ASSERT_EQ(r.status, 0) << r.err;
        signin = events(lines(dir / "again.jsonl"), "signin");
        if (t.accepted) {
            ASSERT_EQ(signin.size(), 1u);
            EXPECT_NE(signin[0].find(R"("name":"Алена               ","new":false,"place":)" +
                                     std::to_string(place)),
                      std::string::npos)
                << signin[0];
        } else {
            EXPECT_TRUE(signin.empty());
        }
    }
}

// A new player's name typed by a script as a keyboard gives it: what the
// sign-in keeps, padded to the field's 20 characters.
TEST(Names, LatinLettersWithMarksAreKeptPlainAndAPairWholeOrNotAtAll) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"José Müller", "Jose Muller"},
        {"Zoë Åsa Øby", "Zoe Asa Oby"},
        {"Straße", "Strasse"},
        {"abcdefghijklmnopqrß", "abcdefghijklmnopqrss"},    // 18 + ss: room for both
        {"abcdefghijklmnopqrsß", "abcdefghijklmnopqrs"},    // 19: no room for two
        {"abcdefghijklmnopqrsßt", "abcdefghijklmnopqrst"},  // the next letter still fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fs::path dir = game_dir();
        script(dir, "new.txt",
               std::string("seed 5\nkey Enter\nkey Enter\ntext ") + c.typed +
                   "\nkey Enter\ntext pw\nkey Enter\nkey Enter\nkey F10\nkey y\n");
        Result r = qor(dir, {"--script", "new.txt", "--trace", "new.jsonl"});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto signin = events(lines(dir / "new.jsonl"), "signin");
        ASSERT_EQ(signin.size(), 1u);
        std::string name = c.kept;
        name.resize(20, ' ');
        EXPECT_NE(signin[0].find("\"name\":\"" + name + "\""), std::string::npos) << signin[0];
    }
}

}  // namespace
