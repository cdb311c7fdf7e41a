// The player's settings file as the program keeps it: read and applied at
// the start, written back at the end, a damaged one passed over with one
// warning, and never touched by a headless run that was not given one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

// Signs in a new player, switches the sound (F3; a key closes its window)
// and leaves.
const char* const SWITCH_AND_LEAVE = "key Enter\nkey Enter\ntext Ivan\nkey Enter\ntext pw\nkey Enter\nkey Enter\n"
                                     "key F3\nkey Enter\nkey F10\nkey y\n";

// The lines of a file whose key is `key`.
std::string value_of(const std::string& text, const std::string& key) {
    const std::string at = "\n" + key + " = ";
    std::size_t p = ("\n" + text).find(at);
    if (p == std::string::npos) return "(none)";
    std::size_t from = p + at.size() - 1;
    return text.substr(from, text.find('\n', from) - from);
}

TEST(Settings, TheSoundSwitchIsKeptAndADamagedLineIsPassedOverWithOneWarning) {
    fs::path dir = game_dir();
    script(dir, "s.txt", SWITCH_AND_LEAVE);
    script(dir, "settings", "sound = off\nvolume = 35\n\x01garbage\ncolour = green\nvolume = 400\n");
    Result r = qor(dir, {"--script", "s.txt", "--settings", "settings"});
    ASSERT_EQ(r.status, 0) << r.err;
    // One line for the whole file, naming it and the first line it passed over.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find("settings: строка 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(и ещё 2)"), std::string::npos) << r.err;
    // The switch started off as kept, F3 turned it on; the rest as it was.
    const std::string kept = read(dir / "settings");
    EXPECT_EQ(value_of(kept, "sound"), "on") << kept;
    EXPECT_EQ(value_of(kept, "volume"), "35") << kept;
    EXPECT_EQ(kept.find("garbage"), std::string::npos) << kept;

    // Read again: nothing to warn about, and F3 turns it off once more.
    Result again = qor(dir, {"--script", "s.txt", "--settings", "settings"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(value_of(read(dir / "settings"), "sound"), "off");
}

TEST(Settings, AFileThatIsNoSettingsFileStartsTheGameWithTheDefaults) {
    fs::path dir = game_dir();
    script(dir, "s.txt", SWITCH_AND_LEAVE);
    fs::create_directories(dir / "folder");
    Result r = qor(dir, {"--script", "s.txt", "--settings", "folder", "--trace", "t.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find("folder"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(closing_line()), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir / "folder")) << "what is no settings file is left alone";
}

// The language asked for is the player's choice from then on; a start
// without --lang keeps it.
TEST(Settings, TheLanguageChosenIsKeptForTheNextStarts) {
    fs::path dir = game_dir();
    script(dir, "s.txt", SWITCH_AND_LEAVE);
    const std::vector<std::pair<std::vector<std::string>, const char*>> runs = {
        {{"--lang", "en"}, "en"}, {{}, "en"}, {{"--lang", "ru"}, "ru"}, {{}, "ru"}};
    for (const auto& [extra, kept] : runs) {
        std::vector<std::string> args{"--script", "s.txt", "--settings", "settings"};
        args.insert(args.end(), extra.begin(), extra.end());
        Result r = qor(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value_of(read(dir / "settings"), "lang"), kept) << testing::PrintToString(extra);
    }
}

// The computer asked for is kept like the language; the expert plays by the
// rules (the trace checker reads its moves) and leaves the deals of the
// seed as they were.
TEST(Settings, TheComputerChosenIsKeptForTheNextStarts) {
    fs::path dir = game_dir();
    script(dir, "s.txt", SWITCH_AND_LEAVE);
    const std::vector<std::pair<std::vector<std::string>, const char*>> runs = {
        {{"--opponent", "expert"}, "expert"}, {{}, "expert"}, {{"--opponent", "classic"}, "(none)"}, {{}, "(none)"}};
    for (const auto& [extra, kept] : runs) {
        std::vector<std::string> args{"--script", "s.txt", "--settings", "settings", "--seed", "8", "--trace", "t.jsonl"};
        args.insert(args.end(), extra.begin(), extra.end());
        Result r = qor(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value_of(read(dir / "settings"), "opponent"), kept) << testing::PrintToString(extra);
        Result check = run({QOR_TRACECHECK, (dir / "t.jsonl").string()}, dir);
        EXPECT_EQ(check.status, 0) << check.err;
    }

    fs::path other = game_dir("bot");
    Result classic = qor(other, {"--bot", "2", "--seed", "3", "--trace", "classic.jsonl"});
    Result expert = qor(other, {"--bot", "2", "--seed", "3", "--trace", "expert.jsonl", "--opponent", "expert"});
    ASSERT_EQ(classic.status, 0) << classic.err;
    ASSERT_EQ(expert.status, 0) << expert.err;
    EXPECT_EQ(run({QOR_TRACECHECK, (other / "expert.jsonl").string()}, other).status, 0);
    // The first deal is the seed's either way; the play then differs.
    const std::vector<std::string> a = lines(other / "classic.jsonl"), b = lines(other / "expert.jsonl");
    auto first = [](const std::vector<std::string>& l, const char* ev) {
        for (const std::string& s : l)
            if (s.find(ev) != std::string::npos) return s;
        return std::string();
    };
    EXPECT_EQ(first(a, "\"ev\":\"give\""), first(b, "\"ev\":\"give\""));
    EXPECT_NE(a, b);
}

// The menu's line switches the computer and is kept too; switched before
// the match's first cards it holds at once, and the trace names it.
TEST(Settings, TheComputerSwitchedInTheMenuIsKept) {
    fs::path dir = game_dir();
    script(dir, "menu.txt",
           "seed 1\nkey Enter\nkey Enter\ntext Vasya\nkey Enter\ntext secret\nkey Enter\nkey Enter\n"
           "key Esc\nkey Up\nkey Enter\nkey Esc\nkey Enter\nkey Space\nkey Enter\nkey F10\nkey y\n");
    const char* kept[] = {"expert", "(none)", "expert"};
    for (const char* want : kept) {
        Result r = qor(dir, {"--script", "menu.txt", "--settings", "settings", "--trace", "t.jsonl"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value_of(read(dir / "settings"), "opponent"), want);
        Result check = run({QOR_TRACECHECK, (dir / "t.jsonl").string()}, dir);
        EXPECT_EQ(check.status, 0) << check.err;
        const std::string trace = read(dir / "t.jsonl");
        const std::string named = std::string("{\"ev\":\"computer\",\"computer\":\"") +
                                  (std::string(want) == "expert" ? "expert" : "classic") + "\"}";
        EXPECT_NE(trace.find(named), std::string::npos) << trace.substr(0, 2000);
    }
}

// Headless runs and self-play are reproducible: the player's own settings
// are neither read nor written, whatever HOME and XDG_CONFIG_HOME say.
TEST(Settings, HeadlessRunsAndSelfPlayNeverTouchThePlayersSettings) {
    fs::path dir = game_dir(), home = scratch("_home");
    script(dir, "s.txt", SWITCH_AND_LEAVE);
    // A settings file that would change the game if it were read.
    fs::create_directories(home / ".config" / "qor");
    script(home / ".config" / "qor", "settings", "sound = off\n");
    const std::string before = read(home / ".config" / "qor" / "settings");
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{"HOME=" + home.string(), "XDG_CONFIG_HOME="},
          std::vector<std::string>{"HOME=/nonexistent", "XDG_CONFIG_HOME=" + (home / ".config").string()}}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--script", "s.txt", "--trace", "t.jsonl"},
              std::vector<std::string>{"--bot", "2", "--seed", "3"}}) {
            std::vector<std::string> argv{QOR_PROGRAM, "--headless"};
            argv.insert(argv.end(), args.begin(), args.end());
            Result r = run(argv, dir, env);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err.find("settings"), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(read(home / ".config" / "qor" / "settings"), before);
    std::size_t entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(home)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u) << "nothing else written under HOME";
}

}  // namespace
