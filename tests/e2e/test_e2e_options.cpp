// The command line: every option documented, and each wrong one refused
// with one line naming it, before anything of the game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

TEST(CommandLine, HelpDocumentsEveryOption) {
    fs::path dir = scratch();
    Result r = run({QOR_PROGRAM, "--help"}, dir);
    ASSERT_EQ(r.status, 0);
    for (const char* option :
         {"--help", "--version", "--dir DIR", "--fullscreen", "--no-mouse", "--no-sound",
          "--headless", "--script FILE", "--seed N", "--trace FILE", "--tones FILE", "--bot N",
          "--bot-seed N", "--reset-records", "--record FILE", "--volume N", "--settings FILE", "--lang ru|en"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // The exit statuses close it, in one paragraph.
    std::string flat = r.out;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    EXPECT_NE(flat.find(" Exit status: 0 the player left; 1 a data file was refused"), std::string::npos)
        << r.out;
    EXPECT_TRUE(flat.ends_with("; 4 another game runs in the directory. ")) << r.out;
    EXPECT_TRUE(fs::is_empty(dir)) << "help touches no file";
}

TEST(CommandLine, VersionIsOneLine) {
    Result r = run({QOR_PROGRAM, "--version"}, scratch());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("qor ", 0), 0u);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* named;  // what the message must name
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsRefusedInOneLineNamingIt) {
    fs::path dir = game_dir();
    std::vector<std::string> argv{QOR_PROGRAM};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    Result r = run(argv, dir, {}, 30);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, -1) << "it must not start the game";
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("qor: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(
        BadCase{"Unknown", {"--colour"}, "--colour"},
        BadCase{"NotAnOption", {"game"}, "game"},
        BadCase{"SeedMissing", {"--headless", "--seed"}, "--seed"},
        BadCase{"SeedNotANumber", {"--headless", "--seed", "x1"}, "--seed"},
        BadCase{"SeedTooLarge", {"--headless", "--seed", "4294967296"}, "--seed"},
        BadCase{"SeedNegative", {"--headless", "--seed", "-1"}, "--seed"},
        BadCase{"NoMatches", {"--headless", "--bot", "0"}, "--bot"},
        BadCase{"BotSeedMissing", {"--headless", "--bot", "1", "--bot-seed"}, "--bot-seed"},
        BadCase{"TraceMissing", {"--headless", "--trace"}, "--trace"},
        BadCase{"RecordMissing", {"--headless", "--record"}, "--record"},
        BadCase{"ScriptWithoutHeadless", {"--script", "s.txt"}, "--script"},
        BadCase{"ScriptNotThere", {"--headless", "--script", "none.txt"}, "none.txt"},
        BadCase{"DirNotThere", {"--dir", "/nonexistent/qor"}, "/nonexistent/qor"},
        BadCase{"TraceUnwritable", {"--headless", "--trace", "/nonexistent/t.jsonl"},
                "/nonexistent/t.jsonl"},
        BadCase{"TonesUnwritable", {"--headless", "--tones", "/nonexistent/t.txt"},
                "/nonexistent/t.txt"},
        BadCase{"RecordUnwritable", {"--headless", "--record", "/nonexistent/r.txt"},
                "/nonexistent/r.txt"},
        BadCase{"VolumeTooLoud", {"--headless", "--volume", "101"}, "--volume"},
        BadCase{"VolumeMissing", {"--headless", "--volume"}, "--volume"},
        BadCase{"LanguageUnknown", {"--headless", "--lang", "de"}, "--lang"},
        BadCase{"LanguageMissing", {"--headless", "--lang"}, "--lang"},
        BadCase{"SettingsMissing", {"--headless", "--settings"}, "--settings"},
        BadCase{"SettingsOverTheRecords", {"--headless", "--settings", "./qor.sav"}, "--settings"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CommandLine, DirPlaysInThatDirectory) {
    fs::path dir = game_dir();
    fs::path elsewhere = scratch("_elsewhere");
    script(dir, "s.txt", "key Esc\nkey y\n");
    Result r = run({QOR_PROGRAM, "--headless", "--dir", dir.string(), "--script", "s.txt",
                    "--trace", "t.jsonl"},
                   elsewhere);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "t.jsonl"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

}  // namespace
