// The command line: every option documented in both languages, and each
// wrong one refused with one line naming it, in the language of the run,
// before anything of the game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

// The options a --help lists: the first word of each line that starts with
// two spaces and a dash, in order.
std::vector<std::string> listed_options(const std::string& help) {
    // Only lines indented by exactly two spaces before the dashes count, so wrapped descriptions
    // and the closing paragraph are passed over. The word is cut at the first space from position
    // 2 on: in "  --seed N" that space is at 8, so substr(2, 6) gives "--seed". An option alone on
    // its line has no such space; the length is then larger than what is left and substr stops at
    // the line's end.
    std::vector<std::string> out;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("  --")) out.push_back(line.substr(2, line.find(' ', 2) - 2));
    return out;
}

// One way of asking for help and the texts its answer must hold. The usage line is compared with
// the raw output, so it keeps its newline; the two status texts are compared with a copy whose
// newlines have become spaces, so they must be written without any.
struct HelpCase {
    std::vector<std::string> args;
    const char* usage;     // its first line
    const char* statuses;  // how the closing paragraph of exit statuses starts and ends
    // The space at its end stands for the output's last newline.
    const char* last_status;
};

// Runs each case in an empty directory, checks the text and gathers the option lists, which are
// compared once all the cases have run. Cases 0 and 1 are Russian, by default and by request, and
// case 2 is English, with --lang after --help to show that the order does not matter.
TEST(CommandLine, HelpDocumentsEveryOptionInBothLanguages) {
    const HelpCase cases[] = {
        {{"--help"}, "Использование: qor [параметры]\n", " Коды завершения: 0 — игрок вышел из игры; 1 — файл данных",
         "; 4 — в каталоге идёт другая игра. "},
        {{"--lang", "ru", "--help"}, "Использование: qor [параметры]\n",
         " Коды завершения: 0 — игрок вышел из игры; 1 — файл данных", "; 4 — в каталоге идёт другая игра. "},
        {{"--help", "--lang", "en"}, "Usage: qor [options]\n", " Exit status: 0 the player left; 1 a data file was refused",
         "; 4 another game runs in the directory. "},
    };
    // Filled in the order of the cases. A failed ASSERT in the loop leaves the whole test, so the
    // fixed indices after it always find their entries.
    std::vector<std::vector<std::string>> listed;
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        fs::path dir = scratch();
        std::vector<std::string> argv{QOR_PROGRAM};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Result r = run(argv, dir);
        ASSERT_EQ(r.status, 0);
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(r.out.rfind(c.usage, 0), 0u) << r.out;
        // The line break and indent in front and the space behind pin the whole entry: "--bot N"
        // is not satisfied by the line of "--bot-seed N". These are 25 distinct entries, the
        // number expected of the list further down, so an option added to the help must be added
        // here and counted there.
        for (const char* option :
             {"--help", "--version", "--dir DIR", "--fullscreen", "--no-mouse", "--no-sound",
              "--headless", "--script FILE", "--seed N", "--trace FILE", "--tones FILE", "--bot N",
              "--bot-seed N", "--bot-chaos", "--demo", "--reset-records", "--record FILE", "--volume N",
              "--settings FILE", "--lang ru|en", "--arena N", "--player POLICY", "--opponent POLICY",
              "--jobs N", "--expert-model M"})
            EXPECT_NE(r.out.find("\n  " + std::string(option) + " "), std::string::npos) << option;
        // The exit statuses close it, in one paragraph.
        std::string flat = r.out;
        // The paragraph may be wrapped at other places in each language; without its line breaks
        // the wording can be searched for as a whole.
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        EXPECT_NE(flat.find(c.statuses), std::string::npos) << r.out;
        EXPECT_TRUE(flat.ends_with(c.last_status)) << r.out;
        EXPECT_TRUE(fs::is_empty(dir)) << "help touches no file";
        listed.push_back(listed_options(r.out));
    }
    // Both languages list the same options, in the same order.
    EXPECT_EQ(listed[0].size(), 25u);
    EXPECT_EQ(listed[0], listed[2]);
    EXPECT_EQ(listed[0], listed[1]);
}

// Without --lang, --help speaks as the player's settings say, when the run
// keeps them (a game in a window, or --settings).
TEST(CommandLine, HelpSpeaksTheLanguageTheSettingsKeep) {
    fs::path dir = scratch();
    // The kept settings lie beside the run's directory, in a sibling with "_config" added to its
    // name, not inside it.
    fs::create_directories(dir.string() + "_config/qor");
    // The unnamed stream is destroyed at the end of the statement, so the text is on file before
    // the program starts.
    std::ofstream(dir.string() + "_config/qor/settings") << "lang = en\n";
    EXPECT_EQ(run({QOR_PROGRAM, "--help"}, dir).out.rfind("Usage: qor", 0), 0u);
    EXPECT_EQ(run({QOR_PROGRAM, "--lang", "ru", "--help"}, dir).out.rfind("Использование: qor", 0), 0u);
    // A headless run keeps no settings: Russian.
    EXPECT_EQ(run({QOR_PROGRAM, "--headless", "--help"}, dir).out.rfind("Использование: qor", 0), 0u);
    // A headless run does read a settings file that it is given by name; the relative name is
    // taken from the directory it runs in.
    std::ofstream(dir / "mine") << "lang = en\n";
    EXPECT_EQ(run({QOR_PROGRAM, "--headless", "--settings", "mine", "--help"}, dir).out.rfind("Usage: qor", 0), 0u);
}

TEST(CommandLine, VersionIsOneLine) {
    Result r = run({QOR_PROGRAM, "--version"}, scratch());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("qor ", 0), 0u);
    // The first newline is also the last character, so there is exactly one line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
}

// A command line that must be refused. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits only.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    // Usually the option at fault; where a file or directory cannot be used, its path.
    const char* named;  // what the message must name
};
// GoogleTest finds this by the argument's type, so it must stay in the namespace of BadCase;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// The directory holds a game's files, so a refusal comes from the arguments and not from missing
// data. Any failure status will do here; the language test below asks for status 2 exactly.
TEST_P(BadCommandLine, IsRefusedInOneLineNamingIt) {
    fs::path dir = game_dir();
    std::vector<std::string> argv{QOR_PROGRAM};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    Result r = run(argv, dir, {}, 30);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, -1) << "it must not start the game";
    EXPECT_EQ(r.out, "");
    // Must precede the newline check: with an empty string find gives npos and size() - 1 wraps
    // round to the same value, so that check would pass.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("qor: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
}

// Each case becomes a test of its own, named by the lambda at the end. SeedTooLarge is 2^32, one
// above the largest seed accepted. ScriptWithoutHeadless names a script that is not there, yet the
// message must be about the option. "./qor.sav" shows that the records are recognised under
// another spelling of their path.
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
        BadCase{"LevelUnknown", {"--headless", "--opponent", "master"}, "--opponent"},
        BadCase{"NoRandomComputerInTheGame", {"--headless", "--opponent", "random"}, "--opponent"},
        BadCase{"OpponentMissing", {"--headless", "--opponent"}, "--opponent"},
        BadCase{"SettingsMissing", {"--headless", "--settings"}, "--settings"},
        BadCase{"SettingsOverTheRecords", {"--headless", "--settings", "./qor.sav"}, "--settings"},
        BadCase{"NoArenaMatches", {"--arena", "0"}, "--arena"},
        BadCase{"PolicyUnknown", {"--arena", "2", "--player", "master"}, "--player"},
        BadCase{"OpponentUnknown", {"--arena", "2", "--opponent", ""}, "--opponent"},
        BadCase{"JobsWithoutArena", {"--headless", "--jobs", "2"}, "--jobs"},
        BadCase{"NoJobs", {"--arena", "2", "--jobs", "0"}, "--jobs"},
        BadCase{"ExpertModelUnknown", {"--arena", "2", "--expert-model", "classic"}, "--expert-model"},
        BadCase{"ExpertModelWithoutArena", {"--headless", "--expert-model", "person"}, "--expert-model"},
        BadCase{"ArenaWithSelfPlay", {"--arena", "2", "--bot", "1"}, "--arena"},
        BadCase{"ArenaTraceOverTheRecords", {"--arena", "2", "--trace", "qor.sav"}, "--trace"}),
    [](const auto& p) { return std::string(p.param.name); });

// The language of a wrong command line's message: --lang wherever it stands
// on it, else the one the settings of the run keep, else Russian.
TEST(CommandLine, AWrongCommandLineIsAnsweredInTheLanguageOfTheRun) {
    fs::path dir = game_dir();
    const std::string ru = "qor: неизвестный параметр '--colour' (см. qor --help)\n";
    const std::string en = "qor: unknown option '--colour' (see qor --help)\n";
    // The message is compared whole, so any change of wording must be made here too. A wrong value
    // of --lang cannot choose the language itself: "--lang de" is answered in English where the
    // settings say en, and in Russian where there are none.
    struct Case {
        std::vector<std::string> args;
        const char* settings;  // the player's settings file; nullptr: none
        std::string err;
    } cases[] = {
        {{"--colour"}, nullptr, ru},
        {{"--lang", "en", "--colour"}, nullptr, en},
        {{"--colour", "--lang", "en"}, nullptr, en},
        {{"--colour"}, "lang = en\n", en},
        {{"--lang", "ru", "--colour"}, "lang = en\n", ru},
        {{"--headless", "--colour"}, "lang = en\n", ru},  // a headless run keeps no settings
        {{"--headless", "--seed", "x", "--lang", "en"}, nullptr,
         "qor: option --seed needs a number from 0 to 4294967295\n"},
        {{"--headless", "--seed", "x"}, nullptr, "qor: параметру --seed нужно число от 0 до 4294967295\n"},
        {{"--lang", "de"}, "lang = en\n", "qor: option --lang takes ru or en, not 'de'\n"},
        {{"--lang", "de"}, nullptr, "qor: параметр --lang принимает ru или en, а не 'de'\n"},
        {{"--script", "s.txt"}, nullptr, "qor: параметру --script нужен --headless\n"},
        {{"--script", "s.txt", "--lang", "en"}, nullptr, "qor: option --script needs --headless\n"},
    };
    const fs::path config = dir.string() + "_config";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + (c.settings ? " with lang = en kept" : ""));
        // Settings left by the case before would decide the language of this one: the last "--lang
        // de" expects Russian right after a case that kept lang = en.
        fs::remove_all(config);
        if (c.settings) {
            fs::create_directories(config / "qor");
            std::ofstream(config / "qor" / "settings") << c.settings;
        }
        std::vector<std::string> argv{QOR_PROGRAM};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Result r = run(argv, dir, {}, 30);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
    }
}

// The program is started in one directory and sent to another by --dir. The script is found and
// the trace written by relative names, so both must be taken from the game directory; the
// directory it started in stays empty.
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
