// One game at a time in a game directory: a second start while a game runs
// there is told so and changes nothing, however the two meet; so no match
// of either is ever lost and the pair left is always one the next start
// accepts.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "state/globals.h"
#include "platform/textfile.h"
#include "recfiles/sav_format.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/x_display.h"

namespace {

using namespace e2e;

constexpr int BUSY = 4;

// The matches the table holds in all: the self-play driver files one record
// and comes back to it, so this is the matches its runs have booked.
int matches_booked(const fs::path& dir) {
    dos::TextFile* f = dos::fopen((dir / "qor.sav").c_str(), "r");
    PlayerRecord table[10];
    const bool read = f && read_sav(f, table);
    if (f) dos::fclose(f);
    if (!read) return -1;
    int games = 0;
    for (const PlayerRecord& r : table) games += r.games;
    return games;
}

// The next start takes the pair (an empty script then ends the run with 3)
// and nothing of a save is left beside it.
void expect_accepted(const fs::path& dir) {
    script(dir, "none.txt", "");
    Result r = qor(dir, {"--script", "none.txt"});
    EXPECT_EQ(r.status, 3) << "the next start refused the files: " << r.out << r.err;
    for (const char* f : {"qor.sav.new", "qor.sum.new", "qor.commit"})
        EXPECT_FALSE(fs::exists(dir / f)) << f;
}

TEST(OneGamePerDirectory, EverythingThatTouchesTheRecordsWaitsForTheRunningGame) {
    fs::path dir = game_dir();
    // Held at its first save of the records, with the lock in hand.
    Child first = spawn({QOR_TEST_PROGRAM, "--headless", "--dir", dir.string(), "--bot", "3"}, dir,
                        {"QOR_TEST_SAVE_STOP=1"});
    ASSERT_TRUE(wait_stopped(first));
    const std::string sav = read(dir / "qor.sav"), sum = read(dir / "qor.sum");

    struct Case {
        const char* what;
        std::vector<std::string> argv;
        int status;
    } cases[] = {
        {"a second game", {QOR_PROGRAM, "--headless", "--bot", "1"}, BUSY},
        {"the reset of the records", {QOR_PROGRAM, "--reset-records"}, BUSY},
        {"the renewal of the sums", {QOR_DATAGEN, "."}, 3},
        {"the launcher's set-up", {QOR_DATAGEN, "--from", QOR_DIST_DIR, "--", "."}, 3},
    };
    for (const Case& c : cases) {
        Result r = run(c.argv, dir);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        if (c.status == BUSY) {
            EXPECT_NE(r.err.find("Игра уже запущена в каталоге " + fs::canonical(dir).string()),
                      std::string::npos)
                << c.what << ": " << r.err;
        }
        EXPECT_EQ(read(dir / "qor.sav"), sav) << c.what;
        EXPECT_EQ(read(dir / "qor.sum"), sum) << c.what;
    }
    kill(first.pid, SIGCONT);
    Result done = finish(first, 60);
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(matches_booked(dir), 3);
    expect_accepted(dir);
}

// Four started at once, over and over: each either plays and books its
// match or is refused; every match played is in the table.
TEST(OneGamePerDirectory, GamesStartedTogetherNeverLoseAMatch) {
    int played_in_all = 0, refused_in_all = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::path dir = game_dir("_" + std::to_string(round));
        std::vector<Child> games;
        for (int i = 0; i < 4; ++i)
            games.push_back(spawn({QOR_PROGRAM, "--headless", "--bot", "1", "--bot-seed",
                                   std::to_string(i + 1)},
                                  dir));
        int played = 0;
        for (const Child& g : games) {
            Result r = finish(g, 60);
            ASSERT_TRUE(r.status == 0 || r.status == BUSY) << r.status << ": " << r.err;
            (r.status == 0 ? played : refused_in_all) += 1;
        }
        EXPECT_GE(played, 1);
        EXPECT_EQ(matches_booked(dir), played);
        expect_accepted(dir);
        played_in_all += played;
    }
    std::cout << "[ together ] " << played_in_all << " runs played, " << refused_in_all
              << " refused, no match lost\n";
}

// Started from a desktop menu there is no terminal: the refusal comes in a
// window of its own, which a key closes.
class OneGameWindow : public XDisplay {};

TEST_F(OneGameWindow, ASecondWindowedStartSaysSoInAWindow) {
    fs::path dir = game_dir();
    Child first = spawn({QOR_TEST_PROGRAM, "--headless", "--dir", dir.string(), "--bot", "3"}, dir,
                        {"QOR_TEST_SAVE_STOP=1"});
    ASSERT_TRUE(wait_stopped(first));
    Child second = spawn({QOR_PROGRAM, "--no-sound"}, dir,
                         {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy",
                          "LSAN_OPTIONS=suppressions=" QOR_SOURCE_DIR "/tests/e2e/window_leaks.supp"});
    EXPECT_TRUE(xdotool("search --sync --name qor")) << "no window";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool("key --window $(xdotool search --name qor | head -1) Return");
    Result r = finish(second, 20);
    EXPECT_EQ(r.status, BUSY) << r.err;
    EXPECT_NE(r.err.find("Игра уже запущена"), std::string::npos) << r.err;
    kill(first.pid, SIGKILL);
    finish(first, 10);
}

}  // namespace
