// The records survive the program being killed at any step of a save, and
// any write, sync or rename failing for real: the next start accepts the
// files and finds the old pair or the new one, whole. The program runs as a
// child: the self-play driver plays one match, whose end saves the records,
// and the environment makes the save's step N kill it (SIGKILL) or fail.
// That child is the test build of the program (QOR_TEST_PROGRAM), the only
// one that reads those variables.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;


const std::vector<std::string> ONE_MATCH = {QOR_TEST_PROGRAM, "--headless", "--bot", "1",
                                            "--seed", "5", "--bot-seed", "5"};

Result play(const fs::path& dir, const std::vector<std::string>& env,
            std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = ONE_MATCH;
    argv.insert(argv.end(), extra.begin(), extra.end());
    return run(argv, dir, env, 120);
}

// The next start: through the file checks to the title screen, where the
// empty script runs out (status 3). A refused file ends it with status 1.
Result next_start(const fs::path& dir, const std::vector<std::string>& env = {}) {
    script(dir, "start.txt", "");
    return run({QOR_TEST_PROGRAM, "--headless", "--script", "start.txt"}, dir, env, 60);
}

bool settled(const fs::path& dir) {
    for (const char* f : {"qor.sav.new", "qor.sum.new", "qor.commit"})
        if (fs::exists(dir / f)) return false;
    return true;
}

void copy_game(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const char* f : {"cards.pic", "qortext.hlp", "qor.sav", "qor.sum"})
        fs::copy_file(from / f, to / f, fs::copy_options::overwrite_existing);
}

// The shipped program reads none of the test build's variables: asked to be
// killed or to fail at the first step of its save, it plays its match to the
// end and saves the records whole.
TEST(ShippedProgram, IgnoresTheTestBuildsSaveVariables) {
    fs::path dir = game_dir("shipped");
    const RecordFiles before = records_in(dir);
    std::vector<std::string> argv = ONE_MATCH;
    argv[0] = QOR_PROGRAM;
    Result r = run(argv, dir, {"QOR_TEST_SAVE_KILL=1", "QOR_TEST_SAVE_FAIL=1"}, 120);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("SaveFailed"), std::string::npos) << r.err;
    EXPECT_TRUE(settled(dir));
    EXPECT_NE(records_in(dir), before) << "the match saved nothing";
}

class SaveInterruptedForReal : public ::testing::Test {
protected:
    void SetUp() override {
        base = game_dir("base");
        old_pair = records_in(base);
        fs::path done = scratch("done");
        copy_game(base, done);
        Result r = play(done, {});
        ASSERT_EQ(r.status, 0) << r.err;
        new_pair = records_in(done);
        ASSERT_NE(new_pair, old_pair) << "the match saved nothing";
    }

    // The pair after the next start, which must accept it: old or new.
    void expect_whole(const fs::path& dir, const std::string& what) {
        Result r = next_start(dir);
        ASSERT_EQ(r.status, 3) << what << ": the next start refused the files: " << r.out << r.err;
        EXPECT_TRUE(settled(dir)) << what;
        RecordFiles p = records_in(dir);
        EXPECT_TRUE(p == old_pair || p == new_pair) << what << ": a mix of old and new";
    }

    fs::path base;
    RecordFiles old_pair, new_pair;
};

// Every step of the save, and for a kill that left the replacement half
// done, every step of the recovery the next start makes, killed in turn.
TEST_F(SaveInterruptedForReal, AKillAtAnyStepLeavesTheOldPairOrTheNew) {
    int save_steps = 0, recovery_kills = 0, saw_old = 0, saw_new = 0, held_checked = 0;
    for (int n = 1; n <= 100; ++n) {
        fs::path dir = scratch("kill" + std::to_string(n));
        copy_game(base, dir);
        Result r = play(dir, {"QOR_TEST_SAVE_KILL=" + std::to_string(n)});
        if (r.status == 0) break;  // past the last step: the run ended by itself
        ASSERT_EQ(r.status, 128 + 9) << "step " << n << ": " << r.err;
        save_steps = n;
        {
            // Stopped at the same step, the program still holds the
            // directory: a second start is refused and changes nothing.
            fs::path held = scratch("held" + std::to_string(n));
            copy_game(base, held);
            std::vector<std::string> argv = ONE_MATCH;
            argv.insert(argv.begin() + 1, {"--dir", held.string()});
            Child stopped = spawn(argv, held, {"QOR_TEST_SAVE_STOP=" + std::to_string(n)});
            ASSERT_TRUE(wait_stopped(stopped)) << "step " << n;
            const RecordFiles before = records_in(held);
            EXPECT_EQ(play(held, {}).status, 4) << "step " << n;
            EXPECT_EQ(records_in(held), before) << "step " << n;
            kill(stopped.pid, SIGKILL);
            finish(stopped, 10);
            ++held_checked;
        }
        for (int m = 1; m <= 20; ++m) {
            Result again = next_start(dir, {"QOR_TEST_SAVE_KILL=" + std::to_string(m)});
            if (again.status != 128 + 9) {
                ASSERT_EQ(again.status, 3) << again.out << again.err;
                break;
            }
            ++recovery_kills;
        }
        expect_whole(dir, "killed at step " + std::to_string(n));
        (records_in(dir) == new_pair ? saw_new : saw_old) += 1;
    }
    EXPECT_GE(save_steps, 10);
    EXPECT_GT(saw_old, 0);
    EXPECT_GT(saw_new, 0);
    EXPECT_EQ(held_checked, save_steps);
    std::cout << "[ interruptions ] " << save_steps << " save steps killed, " << recovery_kills
              << " recovery steps killed; the lock held at each\n";
}

// Each step failing in turn: the player is told (the message window's wait
// comes), play goes on to the end, and the trace says the save failed. The
// pair left is the old one until the failure comes after the first file of
// the old pair was replaced; from there on it is the new one, whole, which
// the next start completes.
TEST_F(SaveInterruptedForReal, AFailureAtAnyStepIsToldAndKeepsAWholePair) {
    // The steps of the save: the first kill that the run outlives.
    int steps = 0;
    for (int n = 1; n <= 100 && steps == 0; ++n) {
        fs::path dir = scratch("count" + std::to_string(n));
        copy_game(base, dir);
        if (play(dir, {"QOR_TEST_SAVE_KILL=" + std::to_string(n)}).status == 0) steps = n - 1;
    }
    ASSERT_GE(steps, 10);
    int told = 0, first_new = 0;
    for (int n = 1; n <= steps; ++n) {
        fs::path dir = scratch("fail" + std::to_string(n));
        copy_game(base, dir);
        Result r = play(dir, {"QOR_TEST_SAVE_FAIL=" + std::to_string(n)}, {"--trace", "t.jsonl"});
        // Self-play has nobody to see the window: its end says so and fails.
        ASSERT_EQ(r.status, 1) << "step " << n << ": " << r.err;
        EXPECT_NE(r.err.find("неудачных сохранений: 1"), std::string::npos) << "step " << n << ": " << r.err;
        auto rec = events(lines(dir / "t.jsonl"), "records");
        ASSERT_EQ(rec.size(), 1u);
        expect_whole(dir, "failed at step " + std::to_string(n));
        EXPECT_NE(rec[0].find("\"saved\":false"), std::string::npos) << "step " << n;
        EXPECT_NE(r.err.find("SaveFailed"), std::string::npos) << "step " << n;
        told += r.err.find("SaveFailed") != std::string::npos;
        if (records_in(dir) == new_pair) {
            if (first_new == 0) first_new = n;
        } else {
            EXPECT_EQ(first_new, 0) << "step " << n << ": the old pair after a new one";
        }
    }
    EXPECT_EQ(told, steps);
    EXPECT_GT(first_new, 1);
    std::cout << "[ interruptions ] " << steps << " save steps failed in turn, " << told
              << " of them told as a failed save; from step " << first_new
              << " on the committed new pair is kept\n";
}

// The same through the system itself. Needs root (mounts); skipped without.
class SaveFailsOnTheDisk : public SaveInterruptedForReal {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root for mounts";
        SaveInterruptedForReal::SetUp();
        mnt = scratch("mnt");
        if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        mounted = true;
        copy_game(base, mnt);
    }
    void TearDown() override {
        if (mounted) ::umount2(mnt.c_str(), MNT_DETACH);
    }

    // One match played in mnt (its output and trace kept outside it, where
    // they can be written); the save must fail, be told and leave the old pair.
    void expect_refused_save(const std::vector<std::string>& wrap) {
        fs::path out = scratch("out");
        fs::permissions(out, fs::perms::all);
        std::vector<std::string> argv = wrap;
        argv.insert(argv.end(), ONE_MATCH.begin(), ONE_MATCH.end());
        argv.insert(argv.end(), {"--dir", mnt.string(), "--trace", (out / "t.jsonl").string()});
        Result r = run(argv, out, {}, 120);
        ASSERT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("неудачных сохранений: 1"), std::string::npos) << r.err;
        auto rec = events(lines(out / "t.jsonl"), "records");
        ASSERT_EQ(rec.size(), 1u);
        EXPECT_NE(rec[0].find("\"saved\":false"), std::string::npos);
        EXPECT_NE(r.err.find("SaveFailed"), std::string::npos) << "no message: " << r.err;
        EXPECT_EQ(records_in(mnt), old_pair);
    }

    fs::path mnt;
    bool mounted = false;
};

TEST_F(SaveFailsOnTheDisk, FullDisk) {
    // Fill the disk up to a page or two less than the new pair needs.
    {
        std::ofstream fill(mnt / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
        }
    }
    expect_refused_save({});
    fs::remove(mnt / "filler");
    expect_whole(mnt, "full disk");
    EXPECT_EQ(records_in(mnt), old_pair);
}

TEST_F(SaveFailsOnTheDisk, ReadOnlyDirectory) {
    ASSERT_EQ(::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    expect_refused_save({});
    ASSERT_EQ(::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
    expect_whole(mnt, "read-only directory");
}

TEST_F(SaveFailsOnTheDisk, NoPermission) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run as nobody";
    // Root passes every permission check: the child runs as nobody, who may
    // read the files but not write in the directory.
    fs::permissions(mnt, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    expect_refused_save({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    expect_whole(mnt, "no permission");
}

}  // namespace
