// Passwords stay secret: typed at the sign-in of a new player or of a
// returning one, a password appears in no output of the run (standard output
// and error, the trace, the tone log, the recording, screenshots, the files
// of the game directory). The records file holds only its hash; a recording
// holds a placeholder for each character typed into a password field.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "records/password.h"
#include "recfiles/sav_format.h"
#include "recfiles/sums.h"
#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

const std::string PASSWORD = "Zx9!secret";

// Every output of the run but the script that typed the password.
void expect_nowhere(const fs::path& dir, const Result& r) {
    for (const std::string& piece : {PASSWORD, std::string("9!secr")}) {
        EXPECT_EQ(r.out.find(piece), std::string::npos) << "standard output";
        EXPECT_EQ(r.err.find(piece), std::string::npos) << "standard error";
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().filename() == "s.txt") continue;
            EXPECT_EQ(read(e.path()).find(piece), std::string::npos) << e.path().filename();
        }
    }
}

const std::vector<std::string> OUTPUTS = {"--script", "s.txt", "--trace", "t.jsonl", "--tones",
                                          "t.tones", "--record", "r.txt"};

TEST(Secrets, ANewPlayersPasswordIsInNoOutputAndTheRecordingReplays) {
    fs::path dir = game_dir("_played");
    script(dir, "s.txt",
           "seed 11\nkey Enter\nkey Enter\ntext Вася\nkey Enter\ntext " + PASSWORD +
               "\nshot typed.png\nkey Enter\nshot remember.png\nkey Enter\nkey F10\nkey y\n");
    Result r = qor(dir, OUTPUTS);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(events(lines(dir / "t.jsonl"), "signin").size(), 1u);
    ASSERT_TRUE(fs::exists(dir / "typed.png") && fs::exists(dir / "remember.png"));
    expect_nowhere(dir, r);

    // The recording types one placeholder per character, after a note saying so.
    const std::string rec = read(dir / "r.txt");
    const std::size_t note = rec.find("# password field: each character typed is recorded as x\n");
    ASSERT_NE(note, std::string::npos) << rec;
    std::size_t xs = 0;
    for (std::size_t at = rec.find("key x\n", note); at != std::string::npos; at = rec.find("key x\n", at + 1))
        ++xs;
    EXPECT_EQ(xs, PASSWORD.size());

    // Replayed, the recording signs in the same new player with the
    // placeholder password, and the game runs as recorded.
    fs::path again = game_dir("_replayed");
    fs::copy_file(dir / "r.txt", again / "r.txt");
    Result b = qor(again, {"--script", "r.txt", "--trace", "t.jsonl"});
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(read(again / "t.jsonl"), read(dir / "t.jsonl"));
}

TEST(Secrets, AReturningPlayersPasswordIsInNoOutput) {
    fs::path dir = game_dir();
    put_returning_player(dir, "Mila", PASSWORD);

    script(dir, "s.txt",
           "seed 3\nkey Enter\nkey Down\nkey Enter\ntext " + PASSWORD +
               "\nshot typed.png\nkey Enter\nkey F10\nkey y\n");
    Result r = qor(dir, OUTPUTS);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto signin = events(lines(dir / "t.jsonl"), "signin");
    ASSERT_EQ(signin.size(), 1u) << "the right password signs in";
    EXPECT_NE(signin[0].find("Mila"), std::string::npos) << signin[0];
    expect_nowhere(dir, r);
    EXPECT_NE(read(dir / "r.txt").find("# password field"), std::string::npos);
}

}  // namespace
