// What a careless or hostile user, a clean-up script or a second game does
// to the files around a running game: the lock file removed or replaced, an
// unreadable table under the launcher's set-up, a screenshot onto a device
// or through a link to a full disk, two options naming one file, two games
// sharing one settings file, no memory for a password's hash, a standard
// output that cannot be written. Each ends with its reason and a failure
// status, and nobody's records, settings or files are lost.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "state/globals.h"
#include "platform/textfile.h"
#include "recfiles/sav_format.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/x_display.h"

namespace {

using namespace e2e;

// The matches the table holds in all (each self-play run files one record
// and comes back to it).
int matches_booked(const fs::path& dir) {
    dos::TextFile* f = dos::fopen((dir / "qor.sav").c_str(), "r");
    PlayerRecord table[10];
    const bool read_ok = f && read_sav(f, table);
    if (f) dos::fclose(f);
    if (!read_ok) return -1;
    int games = 0;
    for (const PlayerRecord& r : table) games += r.games;
    return games;
}

// The last step of a save of the records as qor-test counts them: the
// directory synced once the marker is removed (tests/program/save_faults.cpp).
constexpr int LAST_STEP_OF_FIRST_SAVE = 19;

// A game holds the directory; the lock file is removed or replaced under it
// and a second game plays there. The first game's saves after that must not
// write its table, held in memory since before the second game, over the
// second one's matches.
TEST(LockFileTakenAway, ASecondGameInTheDirectoryLosesNoMatch) {
    struct Case {
        const char* what;
        bool replace;        // a new file in the lock's place, else none
        bool second_running; // the second game still holds the directory when the first saves
    } cases[] = {
        {"removed", false, false},
        {"replaced", true, false},
        {"removed, the second game still running", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = game_dir(std::string("_") + (c.replace ? "r" : "d") + (c.second_running ? "s" : ""));
        // A lock file an older program left readable to all.
        { std::ofstream(dir / "qor.lock"); }
        fs::permissions(dir / "qor.lock", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                              fs::perms::others_read);
        Child first = spawn({QOR_TEST_PROGRAM, "--headless", "--dir", dir.string(), "--bot", "3"}, dir,
                            {"QOR_TEST_SAVE_STOP=" + std::to_string(LAST_STEP_OF_FIRST_SAVE)});
        ASSERT_TRUE(wait_stopped(first));
        struct stat st {};
        ASSERT_EQ(::stat((dir / "qor.lock").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "the lock file is the player's own";

        fs::remove(dir / "qor.lock");
        if (c.replace) {
            { std::ofstream(dir / "qor.lock.tmp") << "restored\n"; }
            fs::rename(dir / "qor.lock.tmp", dir / "qor.lock");
        }
        const int second_played = 3;  // so 4 in all; the first game's own table, written over them, holds 3
        if (c.second_running) {
            // Held at its first save, with the new lock in hand, while the first one plays on.
            Child second = spawn({QOR_TEST_PROGRAM, "--headless", "--dir", dir.string(), "--bot", "3",
                                  "--bot-seed", "7"},
                                 scratch("second"), {"QOR_TEST_SAVE_STOP=1"});
            ASSERT_TRUE(wait_stopped(second));
            kill(first.pid, SIGCONT);
            Result r = finish(first, 60);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("неудачных сохранений: 2"), std::string::npos) << r.err;
            kill(second.pid, SIGCONT);
            Result s = finish(second, 60);
            EXPECT_EQ(s.status, 0) << s.err;
        } else {
            Result s = run({QOR_PROGRAM, "--headless", "--dir", dir.string(), "--bot", "3", "--bot-seed", "7"},
                           scratch("second"));
            ASSERT_EQ(s.status, 0) << s.err;
            kill(first.pid, SIGCONT);
            Result r = finish(first, 60);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("неудачных сохранений: 2"), std::string::npos) << r.err;
        }
        // The first game's first match and every match of the second.
        EXPECT_EQ(matches_booked(dir), 1 + second_played);
        for (const char* f : {"qor.sav.new", "qor.sum.new", "qor.commit"}) EXPECT_FALSE(fs::exists(dir / f)) << f;
        script(dir, "none.txt", "");
        EXPECT_EQ(qor(dir, {"--script", "none.txt"}).status, 3) << "the next start refused the files";
    }
}

// The launcher's set-up (datagen --from) over a table the player cannot
// read: the table stays as it is, the set-up says why in his language, and
// the game's start then refuses it with its own message.
TEST(RenewalOverUnreadableRecords, LeavesThemAndSaysSo) {
    const bool root = ::geteuid() == 0;
    if (root && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run as nobody";
    struct Case {
        const char* what;
        void (*make)(const fs::path& sav);
    } cases[] = {
        {"no permission", [](const fs::path& sav) { fs::permissions(sav, fs::perms::none); }},
        {"over the size limit",
         [](const fs::path& sav) { fs::resize_file(sav, dos::TEXT_FILE_LIMIT + 1); }},
        {"a FIFO",
         [](const fs::path& sav) {
             fs::remove(sav);
             ASSERT_EQ(::mkfifo(sav.c_str(), 0644), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = game_dir();
        put_returning_player(dir, "Mila", "secret");
        c.make(dir / "qor.sav");
        struct stat before {};
        ASSERT_EQ(::lstat((dir / "qor.sav").c_str(), &before), 0);
        std::vector<std::string> as_player;
        if (root) {
            // Root reads any file: the player is nobody, who owns the directory.
            for (const auto& e : fs::recursive_directory_iterator(dir)) ::lchown(e.path().c_str(), 65534, 65534);
            ::chown(dir.c_str(), 65534, 65534);
            as_player = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        std::vector<std::string> renew = as_player;
        renew.insert(renew.end(), {QOR_DATAGEN, "--from", QOR_DIST_DIR, "--", dir.string()});
        Result r = run(renew, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("qor: не удалось прочитать " + dir.string() + "/qor.sav"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("datagen"), std::string::npos) << "names an internal tool: " << r.err;
        struct stat after {};
        ASSERT_EQ(::lstat((dir / "qor.sav").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the table was replaced";
        EXPECT_EQ(after.st_size, before.st_size);

        std::vector<std::string> game = as_player;
        game.insert(game.end(), {QOR_PROGRAM, "--headless", "--bot", "1"});
        Result g = run(game, dir);
        EXPECT_EQ(g.status, 1) << g.err;
        EXPECT_NE(g.out.find("qor.sav"), std::string::npos) << g.out;
    }
}

// A screenshot that cannot be written leaves what its path names as it was:
// a device node stays, a link stays a link and the file it points at keeps
// its bytes; the run ends with status 1, as any output that fails.
class ShotThatFails : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root for a device node and a mount";
        dir = game_dir();
        full = scratch("full");
        if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs here";
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(full.c_str(), MNT_DETACH);
    }
    fs::path dir, full;
    bool mounted = false;
};

TEST_F(ShotThatFails, LeavesItsPathAsItWas) {
    // The device that answers every write with "no space left".
    ASSERT_EQ(::mknod((dir / "device").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    // A link to a file with a picture of its own, on a disk that is then filled up.
    { std::ofstream(full / "old.png") << "the old picture"; }
    {
        std::ofstream fill(full / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
        }
    }
    fs::create_symlink(full / "old.png", dir / "link.png");
    for (const char* path : {"device", "link.png"}) {
        SCOPED_TRACE(path);
        script(dir, "shot.txt", std::string("shot ") + path + "\n");
        Result r = qor(dir, {"--script", "shot.txt"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    }
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "device").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device node was removed";
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(read(full / "old.png"), "the old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(full), fs::directory_iterator()), 2) << "a leftover beside it";
}

// Two files of one run that are one file, by name, by a link or by a bind
// mount of its directory: refused before anything is written, so neither
// loses what it holds.
TEST(SameFileTwice, IsRefusedBeforeAnythingIsWritten) {
    fs::path dir = game_dir();
    const std::string keep = "key Esc\nkey y\n";
    script(dir, "f.txt", keep);
    fs::create_hard_link(dir / "f.txt", dir / "hard.txt");
    fs::create_symlink("f.txt", dir / "soft.txt");
    const std::vector<std::vector<std::string>> cases = {
        {"--trace", "f.txt", "--settings", "f.txt"},  {"--script", "f.txt", "--settings", "f.txt"},
        {"--trace", "f.txt", "--tones", "f.txt"},     {"--script", "f.txt", "--record", "f.txt"},
        {"--trace", "f.txt", "--record", "hard.txt"}, {"--script", "soft.txt", "--tones", "f.txt"},
        {"--trace", "f.txt", "--tones", "./sub/../f.txt"},
    };
    fs::create_directory(dir / "sub");
    for (const auto& args : cases) {
        std::string shown;  // the case, for the failure's message
        for (const std::string& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        std::vector<std::string> all = args;
        if (args[0] != "--script") all.insert(all.begin(), {"--bot", "1"});
        Result r = qor(dir, all);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("называют один и тот же файл"), std::string::npos) << r.err;
        EXPECT_EQ(read(dir / "f.txt"), keep);
    }
}

// Through a bind mount of the game directory the journal's names have
// other paths: an output there would be removed by the next recovery.
TEST(SameFileTwice, AnOutputThroughABindMountIntoTheGameDirectoryIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a bind mount";
    fs::path dir = game_dir();
    fs::path other = scratch("bind");
    ASSERT_EQ(::mount(dir.c_str(), other.c_str(), nullptr, MS_BIND, nullptr), 0);
    for (const char* name : {"qor.commit", "qor.sav.new"}) {
        Result r = qor(dir, {"--bot", "1", "--trace", (other / name).string()});
        EXPECT_EQ(r.status, 2) << name << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    }
    ::umount2(other.c_str(), MNT_DETACH);
}

// Games in two directories share one settings file (here through a link, as
// a player may keep it elsewhere). The first reads it at its start and ends
// last; what the one that ended first changed is kept all the same.
TEST(SharedSettings, EachGameKeepsWhatTheOtherChanged) {
    fs::path a = game_dir("_a"), b = game_dir("_b");
    fs::path shared = scratch("config");
    fs::create_directories(shared / "real");
    { std::ofstream(shared / "real" / "settings") << "sound = on\nvolume = 35\n"; }
    fs::create_symlink(shared / "real" / "settings", shared / "settings");
    const std::string settings = (shared / "settings").string();

    // The first game, asked for English and the expert, held at its first save.
    Child first = spawn({QOR_TEST_PROGRAM, "--headless", "--dir", a.string(), "--bot", "1", "--lang", "en",
                         "--opponent", "expert", "--settings", settings},
                        a, {"QOR_TEST_SAVE_STOP=1"});
    ASSERT_TRUE(wait_stopped(first));
    // The second switches the sound off (F3) and ends first.
    script(b, "s.txt",
           "key Enter\nkey Enter\ntext Ivan\nkey Enter\ntext pw\nkey Enter\nkey Enter\nkey F3\nkey Enter\nkey F10\n"
           "key y\n");
    Result r = qor(b, {"--script", "s.txt", "--settings", settings});
    ASSERT_EQ(r.status, 0) << r.err;
    kill(first.pid, SIGCONT);
    Result f = finish(first, 60);
    ASSERT_EQ(f.status, 0) << f.err;

    const std::string kept = read(shared / "real" / "settings");
    EXPECT_NE(kept.find("\nsound = off\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nlang = en\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nopponent = expert\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nvolume = 35\n"), std::string::npos) << kept;
    EXPECT_TRUE(fs::is_symlink(shared / "settings")) << "the link was replaced by a file";
}

// No memory for the password's hash (a new player signs in): the run says
// "out of memory" and ends with status 1, as at every other allocation that
// fails, never with an abort. The limit is raised step by step from where
// the program cannot even start to where it plays through, so that some
// step falls between the start and the hash.
TEST(OutOfMemory, IsToldAndEndsWithStatusOneWhereverItStrikes) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizers' shadow needs more address space than any limit leaves";
    fs::path dir = game_dir();
    script(dir, "s.txt", "key Enter\nkey Enter\ntext Ivan\nkey Enter\ntext pw\nkey Enter\nkey Enter\nkey F10\nkey y\n");
    int told = 0, played = 0;
    for (int mb = 8; mb <= 160; mb += 2) {
        Result r = run({"/usr/bin/prlimit", "--as=" + std::to_string(mb * 1024 * 1024), "--", QOR_PROGRAM,
                        "--headless", "--script", "s.txt"},
                       dir);
        SCOPED_TRACE(std::to_string(mb) + " MB: " + r.err);
        if (r.status == 0) {
            ++played;
            continue;
        }
        // A start that cannot even load the program's libraries is the loader's, not ours.
        if (r.err.find("error while loading shared libraries") != std::string::npos) continue;
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("не хватает памяти"), std::string::npos);
        ++told;
    }
    EXPECT_GT(told, 0);
    EXPECT_GT(played, 0);
}

// Started from the desktop there is no terminal: a refused data file is
// told in a window of the game's look, with the file's name and the reason,
// until a key; the status stays the one of a refused file.
class RefusedFileWindow : public XDisplay {};

TEST_F(RefusedFileWindow, ADamagedFileAtAWindowedStartIsShownUntilAKey) {
    fs::path dir = game_dir();
    std::string sav = read(dir / "qor.sav");
    sav[5] = static_cast<char>(sav[5] + 1);
    std::ofstream(dir / "qor.sav", std::ios::binary) << sav;
    Child game = spawn({QOR_PROGRAM, "--no-sound"}, dir,
                       {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy",
                        "LSAN_OPTIONS=suppressions=" QOR_SOURCE_DIR "/tests/e2e/window_leaks.supp"});
    EXPECT_TRUE(xdotool("search --sync --name qor")) << "no window";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(::waitpid(game.pid, nullptr, WNOHANG), 0) << "ended before a key";
    xdotool("key --window $(xdotool search --name qor | head -1) Return");
    Result r = finish(game, 20);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("qor.sav"), std::string::npos) << r.out;
}

// --help and --version whose answer cannot be written (a full disk, a
// closed pipe) end as a failure with the reason.
TEST(StandardOutput, ThatCannotBeWrittenEndsWithStatusOne) {
    fs::path dir = scratch();
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        Result r = run({"/bin/sh", "-c", std::string("exec '") + QOR_PROGRAM + "' " + option + " > /dev/full"}, dir);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("не удалось записать в стандартный вывод"), std::string::npos) << r.err;
    }
}

}  // namespace
