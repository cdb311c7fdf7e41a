// The installed game: the layout cmake --install makes, and the launcher
// that keeps a game directory per player.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "recfiles/distributed.h"
#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

// One installation into a temporary prefix for the tests that one test
// program runs (each its own, as tests may run side by side).
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = fs::path(::testing::TempDir()) / ("e2e_install_" + std::to_string(getpid()));
        fs::remove_all(prefix_);
        std::string command = "cmake --install '" + std::string(QOR_BUILD_DIR) + "' --prefix '" +
                              prefix_.string() + "' > '" + prefix_.string() + ".log' 2>&1";
        installed_ = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        fs::remove_all(prefix_);
        fs::remove(prefix_.string() + ".log");
    }
    void SetUp() override {
        ASSERT_TRUE(installed_) << read(prefix_.string() + ".log");
        home_ = scratch("_home");
        here_ = scratch("_here");
    }

    // The installed command as the player runs it, from his own directory.
    Result launch(std::vector<std::string> args, std::vector<std::string> env = {}) {
        args.insert(args.begin(), (prefix_ / "bin/qor").string());
        env.insert(env.begin(), {"HOME=" + home_.string(), "XDG_DATA_HOME="});
        return run(args, here_, env);
    }
    fs::path user_dir() const { return home_ / ".local/share/qor"; }

    static fs::path prefix_;
    static bool installed_;
    fs::path home_, here_;
};
fs::path Installed::prefix_;
bool Installed::installed_ = false;

// The build's own game directory, played in for one test as a developer
// plays in it, and put back as it was however the test ends. The game's lock
// keeps two such tests (or a developer's game) from meeting there.
class PlayedBuildGameDirectory {
public:
    PlayedBuildGameDirectory() : sav_(read(dir_ / "qor.sav")), sum_(read(dir_ / "qor.sum")) {
        result_ = run({QOR_PROGRAM, "--headless", "--bot", "1"}, dir_);
    }
    ~PlayedBuildGameDirectory() {
        if (result_.status != 0) return;
        std::ofstream(dir_ / "qor.sav", std::ios::binary | std::ios::trunc) << sav_;
        std::ofstream(dir_ / "qor.sum", std::ios::binary | std::ios::trunc) << sum_;
    }
    const Result& result() const { return result_; }
    const fs::path& dir() const { return dir_; }

private:
    const fs::path dir_ = fs::path(QOR_BUILD_DIR) / "game";
    std::string sav_, sum_;
    Result result_;
};

// The records installed are the generated ones, ten empty places, whatever
// was played in the build's game directory before the install.
TEST_F(Installed, ShipsTheGeneratedRecordsNotTheBuildsPlayedOnes) {
    PlayedBuildGameDirectory played;
    if (played.result().status != 0)
        GTEST_SKIP() << "the build's game directory could not be played in (status "
                     << played.result().status << "): " << played.result().err;
    const fs::path prefix = scratch("_prefix");
    const std::string install = "cmake --install '" + std::string(QOR_BUILD_DIR) + "' --prefix '" +
                                prefix.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const fs::path share = prefix / "share/qor/distributed";
    EXPECT_NE(read(played.dir() / "qor.sav"), read(share / "qor.sav")) << "nothing was played";
    EXPECT_EQ(read(share / "qor.sav"), distributed_sav());
    for (const char* f : {"cards.pic", "qortext.hlp", "qor.sav", "qor.sum"})
        EXPECT_EQ(read(share / f), read(fs::path(QOR_DIST_DIR) / f)) << f;
}

// The XDG rule: a value of XDG_DATA_HOME that is not an absolute path is
// ignored, and one that looks like an option is still only a path.
TEST_F(Installed, IgnoresARelativeXdgDataHome) {
    script(here_, "leave.txt", "key Esc\nkey y\n");
    for (const char* value : {"relative/data", "-x", "--dir"}) {
        SCOPED_TRACE(value);
        Result r = launch({"--headless", "--script", "leave.txt"}, {std::string("XDG_DATA_HOME=") + value});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::exists(user_dir() / "qor.sav"));
        EXPECT_FALSE(fs::exists(here_ / value));
    }
}

// A second start of the installed command while a game plays in the player's
// directory: told so, and the first one's records come through whole. The
// first is the test build of the program, held at its first save step with
// the directory's lock in hand.
TEST_F(Installed, ASecondStartWhileOneRunsIsRefused) {
    script(here_, "leave.txt", "key Esc\nkey y\n");
    ASSERT_EQ(launch({"--headless", "--script", "leave.txt"}).status, 0);
    Child first = spawn({QOR_TEST_PROGRAM, "--headless", "--dir", user_dir().string(), "--bot", "2"},
                        here_, {"HOME=" + home_.string(), "XDG_DATA_HOME=", "QOR_TEST_SAVE_STOP=1"});
    ASSERT_TRUE(wait_stopped(first));
    Result second = launch({"--headless", "--bot", "1"});
    EXPECT_EQ(second.status, 4) << second.err;
    EXPECT_NE(second.err.find("Игра уже запущена"), std::string::npos) << second.err;
    kill(first.pid, SIGCONT);
    EXPECT_EQ(finish(first, 60).status, 0);
    Result again = launch({"--headless", "--script", "leave.txt"});
    EXPECT_EQ(again.status, 0) << again.err;
}

// The desktop entry's "Play in English": the launcher passes --lang en on to
// the game, which keeps it (in the settings named from where the player
// stands), and to the set-up, whose warning is then in English too.
TEST_F(Installed, TheLanguageAskedForReachesTheGameAndTheSetUp) {
    script(here_, "leave.txt", "key Esc\nkey y\n");
    ASSERT_EQ(launch({"--headless", "--script", "leave.txt"}).status, 0);
    // Records that fail their sum: the set-up leaves them, with a warning.
    std::string sav = read(user_dir() / "qor.sav");
    sav[5] = static_cast<char>(sav[5] + 1);
    std::ofstream(user_dir() / "qor.sav", std::ios::binary) << sav;

    Result r = launch({"--lang", "en", "--headless", "--script", "leave.txt", "--settings", "kept"});
    EXPECT_EQ(r.status, 1) << "the game refuses the records";
    EXPECT_NE(r.err.find("qor: warning: "), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("The file 'qor.sav' is damaged!"), std::string::npos) << r.out;
    EXPECT_NE(read(here_ / "kept").find("\nlang = en\n"), std::string::npos);

    r = launch({"--headless", "--script", "leave.txt"});
    EXPECT_NE(r.err.find("qor: предупреждение: "), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Ошибка в структуре файла 'qor.sav' !"), std::string::npos) << r.out;
}

TEST_F(Installed, PutsEachPartWhereALinuxUserExpectsIt) {
    for (const char* f :
         {"bin/qor", "libexec/qor/qor", "libexec/qor/qor-datagen", "share/qor/distributed/cards.pic",
          "share/qor/distributed/qortext.hlp", "share/qor/distributed/qor.sav",
          "share/qor/distributed/qor.sum", "share/applications/qor.desktop",
          "share/icons/hicolor/scalable/apps/qor.svg", "share/icons/hicolor/48x48/apps/qor.png",
          "share/man/man6/qor.6", "share/man/ru/man6/qor.6"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / f)) << f;
    const std::string entry = read(prefix_ / "share/applications/qor.desktop");
    EXPECT_NE(entry.find("\nExec=qor\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=qor\n"), std::string::npos);
    // The actions to play in either language, through the same command.
    EXPECT_NE(entry.find("\nActions=english;russian;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\n[Desktop Action english]\nName=Play in English\nName[ru]=Играть по-английски\n"
                         "Exec=qor --lang en\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\n[Desktop Action russian]\nName=Play in Russian\nName[ru]=Играть по-русски\n"
                         "Exec=qor --lang ru\n"),
              std::string::npos)
        << entry;
    // The manual in each language: the Russian one in Russian.
    EXPECT_NE(read(prefix_ / "share/man/ru/man6/qor.6").find(".SH ПАРАМЕТРЫ\n"), std::string::npos);
    EXPECT_NE(read(prefix_ / "share/man/man6/qor.6").find(".SH OPTIONS\n"), std::string::npos);
    EXPECT_EQ((fs::status(prefix_ / "bin/qor").permissions() & fs::perms::owner_exec),
              fs::perms::owner_exec);
}

TEST_F(Installed, FirstUseMakesTheGameDirectoryAndLaterUsesKeepItsRecords) {
    script(here_, "leave.txt", "key Esc\nkey y\n");
    Result first = launch({"--headless", "--script", "leave.txt", "--trace", "t.jsonl"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find(closing_line()), std::string::npos);
    // Paths the player gives are his own; the game's files are in its directory.
    EXPECT_TRUE(fs::exists(here_ / "t.jsonl"));
    for (const char* f : {"cards.pic", "qortext.hlp", "qor.sav", "qor.sum"})
        EXPECT_EQ(read(user_dir() / f), read(prefix_ / "share/qor/distributed" / f)) << f;

    // A match changes the records; the next start keeps them.
    Result match = launch({"--headless", "--bot", "1"});
    ASSERT_EQ(match.status, 0) << match.err;
    const std::string played = read(user_dir() / "qor.sav");
    EXPECT_NE(played, read(prefix_ / "share/qor/distributed/qor.sav"));
    Result again = launch({"--headless", "--script", "leave.txt"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read(user_dir() / "qor.sav"), played);
}

TEST_F(Installed, FollowsXdgDataHome) {
    fs::path data = scratch("_data");
    script(here_, "leave.txt", "key Esc\nkey y\n");
    Result r = launch({"--headless", "--script", "leave.txt"}, {"XDG_DATA_HOME=" + data.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(data / "qor/qor.sav"));
    EXPECT_FALSE(fs::exists(user_dir()));
}

// An upgrade that brings other card pictures: they reach the player's
// directory with their sums renewed, and his records stay.
TEST_F(Installed, AnUpgradeRenewsTheDataFilesAndTheirSumsKeepingTheRecords) {
    ASSERT_EQ(launch({"--headless", "--bot", "1"}).status, 0);
    const std::string played = read(user_dir() / "qor.sav");

    fs::path cards = prefix_ / "share/qor/distributed/cards.pic";
    std::string upgraded = read(cards);
    upgraded[upgraded.size() / 2] = static_cast<char>(upgraded[upgraded.size() / 2] ^ 0x10);
    std::ofstream(cards, std::ios::binary) << upgraded;

    script(here_, "leave.txt", "key Esc\nkey y\n");
    Result r = launch({"--headless", "--script", "leave.txt"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(read(user_dir() / "cards.pic"), upgraded);
    EXPECT_EQ(read(user_dir() / "qor.sav"), played);
}

// Installed into the player's own ~/.local, the distributed files live
// inside his game directory: installing again must leave his records.
TEST_F(Installed, IntoTheHomeAnotherInstallKeepsTheRecords) {
    const std::string install = "cmake --install '" + std::string(QOR_BUILD_DIR) + "' --prefix '" +
                                (home_ / ".local").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const fs::path command = home_ / ".local/bin/qor";
    ASSERT_EQ(run({command.string(), "--headless", "--bot", "1"}, here_,
                  {"HOME=" + home_.string(), "XDG_DATA_HOME="})
                  .status,
              0);
    const std::string played = read(user_dir() / "qor.sav");
    ASSERT_EQ(std::system(install.c_str()), 0);
    script(here_, "leave.txt", "key Esc\nkey y\n");
    Result r = run({command.string(), "--headless", "--script", "leave.txt"}, here_,
                   {"HOME=" + home_.string(), "XDG_DATA_HOME="});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(user_dir() / "qor.sav"), played);
}

}  // namespace
