// The program from its start to its end: the title screen, the sign-in of a
// new player, a whole match, the ways out, and the files it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

// Through the title and the sign-in of a new player, to the first pause of
// the first deal.
const std::string SIGN_IN =
    "seed 11\n"
    "key Enter\n"        // the title screen
    "key Enter\n"        // the row "new player", marked at the start
    "text Вася\n"
    "key Enter\n"
    "text secret\n"
    "key Enter\n"
    "key Enter\n";       // the pause after the password

TEST(Program, SignsInANewPlayerAndLeavesMidDealKeepingTheRecords) {
    fs::path dir = game_dir();
    const std::string sav = read(dir / "qor.sav"), sum = read(dir / "qor.sum");
    script(dir, "s.txt", SIGN_IN +
                             "key Enter\n"  // the pause as the deal begins
                             "key Right\n"  // the card selection
                             "key F10\n"
                             "key y\n");
    Result r = qor(dir, {"--script", "s.txt", "--trace", "t.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;

    // The text screen: the mouse line before the graphics mode, the closing
    // line after it, below two empty lines.
    EXPECT_EQ(r.out, "\nMOUSE OK\n\n\n" + closing_line() + "\n");
    auto trace = lines(dir / "t.jsonl");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), R"({"ev":"start","seed":11})");
    auto signin = events(trace, "signin");
    ASSERT_EQ(signin.size(), 1u);
    EXPECT_NE(signin[0].find(R"("name":"Вася                ","new":true)"), std::string::npos)
        << signin[0];
    EXPECT_EQ(events(trace, "deal_start").size(), 1u);
    EXPECT_EQ(trace.back(), R"({"ev":"exit"})");
    // Records are written only at the end of a match.
    EXPECT_EQ(read(dir / "qor.sav"), sav);
    EXPECT_EQ(read(dir / "qor.sum"), sum);
}

TEST(Program, PlaysAWholeMatchAndBooksIt) {
    fs::path dir = game_dir();
    const std::string sav = read(dir / "qor.sav");
    Result r = qor(dir, {"--bot", "1", "--seed", "3", "--trace", "t.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto trace = lines(dir / "t.jsonl");
    ASSERT_EQ(events(trace, "match_end").size(), 1u);
    auto records = events(trace, "records");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find(R"("saved":true)"), std::string::npos) << records[0];
    EXPECT_NE(read(dir / "qor.sav"), sav);

    // The booked records pass the checks of the next start.
    Result again = qor(dir, {"--bot", "1", "--seed", "4"});
    EXPECT_EQ(again.status, 0) << again.err;
}

// The exit query over the title screen: after a no the title stays in
// charge, every key asks again, and a left click goes on to the sign-in.
TEST(Program, TheTitleScreensExitQueryStaysUntilALeftClick) {
    fs::path dir = game_dir();
    script(dir, "direct.txt", "seed 5\nkey Enter\nshot signin.png\n");
    script(dir, "query.txt",
           "seed 5\n"
           "key Esc\n"
           "key n\n"
           "key a\n"  // asks again
           "key n\n"
           "click 100 100 right\n"  // asks again
           "key Esc\n"
           "click 320 200\n"  // goes on
           "shot after.png\n");
    script(dir, "title.txt", "seed 5\nshot title.png\nkey Enter\n");
    // Each run ends when its script does, at the next wait.
    EXPECT_EQ(qor(dir, {"--script", "direct.txt"}).status, 3);
    EXPECT_EQ(qor(dir, {"--script", "query.txt"}).status, 3);
    EXPECT_EQ(qor(dir, {"--script", "title.txt"}).status, 3);
    const std::string signin = read(dir / "signin.png");
    ASSERT_FALSE(signin.empty());
    EXPECT_EQ(read(dir / "after.png"), signin) << "the sign-in screen follows the left click";
    EXPECT_NE(read(dir / "title.png"), signin);

    // And a yes there leaves at once.
    script(dir, "yes.txt", "seed 5\nkey F10\nkey n\nkey Enter\nkey y\n");
    Result r = qor(dir, {"--script", "yes.txt", "--trace", "t.jsonl"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\nMOUSE OK\n\n\n" + closing_line() + "\n");
    auto trace = lines(dir / "t.jsonl");
    EXPECT_TRUE(events(trace, "signin").empty());
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), R"({"ev":"exit"})");
}

TEST(Program, WithoutAMouseTheKeyboardSuffices) {
    fs::path dir = game_dir();
    script(dir, "s.txt", SIGN_IN + "key F10\nkey y\n");
    Result r = qor(dir, {"--no-mouse", "--script", "s.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n\n" + closing_line() + "\n");
}

// A missing or damaged file: its message is the last thing on the text
// screen, nothing was seeded or drawn, and the status says it failed.
struct FileCase {
    const char* name;
    const char* file;
    bool remove;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ProgramFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(ProgramFiles, AreRefusedBeforeTheScreenOpens) {
    const FileCase& c = GetParam();
    fs::path dir = game_dir();
    if (c.remove) {
        fs::remove(dir / c.file);
    } else {
        std::string bytes = read(dir / c.file);
        bytes[bytes.size() / 3] = static_cast<char>(bytes[bytes.size() / 3] ^ 0x04);
        std::ofstream(dir / c.file, std::ios::binary) << bytes;
    }
    script(dir, "s.txt", "shot never.png\nkey Enter\n");
    Result r = qor(dir, {"--script", "s.txt", "--trace", "t.jsonl"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "\nMOUSE OK\n" + file_error(c.file));
    EXPECT_TRUE(lines(dir / "t.jsonl").empty());
    EXPECT_FALSE(fs::exists(dir / "never.png"));
}

INSTANTIATE_TEST_SUITE_P(Start, ProgramFiles,
                         ::testing::Values(FileCase{"MissingSums", "qor.sum", true},
                                           FileCase{"MissingRecords", "qor.sav", true},
                                           FileCase{"DamagedRecords", "qor.sav", false},
                                           FileCase{"DamagedCards", "cards.pic", false},
                                           FileCase{"DamagedHelp", "qortext.hlp", false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
