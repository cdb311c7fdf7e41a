// The player's settings file: what each text gives, what is passed over and
// told, the round trip through the file, and where the file lives.
#include "state/level.h"
#include "state/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/support/in_language.h"

namespace {

namespace fs = std::filesystem;

// Fields not passed in, such as lang and expert, stay at the defaults of Settings, so a test
// comparing the whole result also checks that nothing else was changed.
Settings with(bool sound, int volume, plat::WindowPlace window = {}) {
    Settings s;
    s.sound = sound;
    s.volume = volume;
    s.window = window;
    return s;
}

// Leaves positioned, x and y at their defaults: a size without a place. HalfAPlaceIsNone expects
// this, since a window_x without window_y is dropped while the 800 by 600 size is kept.
plat::WindowPlace sized(int w, int h, bool fullscreen = false) {
    plat::WindowPlace p;
    p.w = w;
    p.h = h;
    p.fullscreen = fullscreen;
    return p;
}

// The positioned flag says that x and y count. No coordinate could say it, because negative ones
// are valid places: -20 and -1200 are both used below.
plat::WindowPlace placed(int w, int h, int x, int y) {
    plat::WindowPlace p = sized(w, h);
    p.positioned = true;
    p.x = x;
    p.y = y;
    return p;
}

// One text and the complete settings it must give. A row with a problem still has a full want,
// because the good lines around a bad one keep their effect.
struct ParseCase {
    const char* name;
    const char* text;
    Settings want;
    const char* problem;  // a part of the one-line problem; "" for none
};

const ParseCase PARSE_CASES[] = {
    {"Empty", "", Settings{}, ""},
    {"CommentsAndBlankLines", "# mine\n\n   \n# sound = off\n", Settings{}, ""},
    {"Everything", "sound = off\nvolume = 40\nfullscreen = on\nwindow_width = 800\nwindow_height = 600\n"
                   "window_x = -20\nwindow_y = 30\n",
     [] {
         // Neither with() nor placed() takes fullscreen together with a place, so the row sets it
         // on a local copy.
         Settings s = with(false, 40, placed(800, 600, -20, 30));
         s.window.fullscreen = true;
         return s;
     }(),
     ""},
    {"SpacesTabsAndCarriageReturns", "\tsound=off \r\nvolume   =\t7\r\n", with(false, 7), ""},
    {"OtherWordsForOnAndOff", "sound = no\nfullscreen = yes\n", with(false, 100, sized(0, 0, true)), ""},
    {"TheLastOfTwoCounts", "volume = 10\nvolume = 20\n", with(true, 20), ""},
    {"VolumeAtItsEnds", "volume = 0\n", with(true, 0), ""},
    {"HalfASizeIsNone", "window_width = 800\n", Settings{}, ""},
    {"HalfAPlaceIsNone", "window_width = 800\nwindow_height = 600\nwindow_x = 5\n", with(true, 100, sized(800, 600)),
     ""},
    {"UnknownKey", "sound = off\ncolour = green\nvolume = 30\n", with(false, 30), "line 2: unknown key"},
    {"NotKeyEqualsValue", "sound off\nvolume = 30\n", with(true, 30), "line 1: not key = value"},
    {"VolumeOutOfRange", "volume = 101\n", Settings{}, "line 1: not a number from 0 to 100"},
    {"NegativeVolume", "volume = -1\n", Settings{}, "not a number from 0 to 100"},
    {"VolumeNotANumber", "volume = loud\n", Settings{}, "not a number"},
    {"SoundNeitherOnNorOff", "sound = maybe\n", Settings{}, "line 1: not on or off"},
    {"WindowSmallerThanTheLeast", "window_width = 100\nwindow_height = 600\n", Settings{}, "out of range"},
    {"WindowHuge", "window_width = 99999999\nwindow_height = 600\n", Settings{}, "out of range"},
    {"ManyProblemsInOneLine", "a\nb = c\nvolume = 200\nsound = off\n", with(false, 100), "line 1: not key = value (and 2 more)"},
    {"English", "lang = en\n", [] { Settings s; s.lang = Lang::En; return s; }(), ""},
    {"RussianChosen", "lang = ru\n", [] { Settings s; s.lang = Lang::Ru; return s; }(), ""},
    {"LanguageUnknown", "lang = de\nvolume = 5\n", with(true, 5), "line 1: not ru or en"},
    {"TheExpert", "opponent = expert\n", [] { Settings s; s.expert = true; return s; }(), ""},
    {"TheClassicComputer", "opponent = expert\nopponent = classic\n", Settings{}, ""},
    {"OpponentUnknown", "opponent = master\n", Settings{}, "line 1: not classic or expert"},
    {"Binary", "\x7f" "ELF\x02\x01\x01\xff\xfe", Settings{}, "line 1: not key = value"},
};

class SettingsParse : public ::testing::TestWithParam<ParseCase> {};

// The problems as the table words them, in English.
TEST_P(SettingsParse, GivesWhatItCanAndTellsTheRestInOneLine) {
    const ParseCase& c = GetParam();
    qor_test::InLanguage english(Lang::En);
    // Starts non-empty so that a clean text passes only if parse_settings clears the string
    // itself.
    std::string problem = "stale";
    Settings got = parse_settings(c.text, &problem);
    EXPECT_EQ(got, c.want);
    // An empty expectation needs its own exact check: find("") succeeds in every string, so the
    // substring test would let an unexpected problem through.
    if (*c.problem) {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    } else {
        EXPECT_EQ(problem, "");
    }
    EXPECT_EQ(problem.find('\n'), std::string::npos);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Texts, SettingsParse, ::testing::ValuesIn(PARSE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// In Russian, the game's first language, the same line is told in Russian.
TEST(SettingsParseInRussian, TellsTheProblemInRussian) {
    qor_test::InLanguage russian(Lang::Ru);
    std::string problem;
    // All four lines are bad: the first is worded and the other three are counted, hence "ещё 3".
    parse_settings("a\nb = c\nvolume = 200\nlang = de\n", &problem);
    EXPECT_EQ(problem, "строка 1: не вида ключ = значение (и ещё 3)");
    parse_settings("sound = off\nlang = de\n", &problem);
    EXPECT_EQ(problem, "строка 2: не ru и не en");
}

// Whatever settings_text writes, parse_settings must read without a problem. A new field in
// Settings needs a sample here with a value other than its default, or its loss in the text would
// go unnoticed.
TEST(SettingsText, ReadsBackToTheSameSettings) {
    // Covers a negative x, a zero y and fullscreen on top of a stored place, which must all
    // survive together.
    plat::WindowPlace full = placed(1024, 768, -1200, 0);
    full.fullscreen = true;
    Settings english = with(false, 30);
    english.lang = Lang::En;
    Settings expert = with(true, 70);
    expert.expert = true;
    for (const Settings& s :
         {Settings{}, with(false, 0), with(true, 55, sized(640, 480)), with(false, 100, full), english, expert}) {
        std::string problem;
        EXPECT_EQ(parse_settings(settings_text(s), &problem), s) << settings_text(s);
        EXPECT_EQ(problem, "");
    }
}

// An absolute xdg wins, with or without a trailing slash. When it is null, empty or relative,
// .config under home is used, and when home is no absolute path either, the result is an empty
// string.
TEST(SettingsPath, FollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/x/conf", "/home/a", "/x/conf/qor/settings"},
        {"/x/conf/", "/home/a", "/x/conf/qor/settings"},
        {nullptr, "/home/a", "/home/a/.config/qor/settings"},
        {"", "/home/a", "/home/a/.config/qor/settings"},
        {"relative/conf", "/home/a", "/home/a/.config/qor/settings"},  // a relative one is ignored
        {nullptr, nullptr, ""},
        {nullptr, "not/absolute", ""},
    };
    // The null check is for the message: streaming a null char pointer is not allowed.
    for (const Case& c : cases) EXPECT_EQ(settings_path(c.xdg, c.home), c.want) << (c.xdg ? c.xdg : "(unset)");
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at once out of each other's directory.
        // Clearing it first removes what an interrupted run with the same id may have left.
        dir_ = fs::path(::testing::TempDir()) / ("qor_settings_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller goes on. Binary mode keeps the bytes as given. The parent directory must already
    // exist.
    void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    fs::path dir_;
};

TEST_F(SettingsFile, MissingGivesTheDefaultsWithoutAWord) {
    // Both outputs start with the wrong answer, so load_settings has to set them even when there
    // is no file.
    std::string warning = "stale";
    SettingsFound found = SettingsFound::Whole;
    EXPECT_EQ(load_settings((dir_ / "none").string(), &warning, &found), Settings{});
    EXPECT_EQ(warning, "");
    EXPECT_EQ(found, SettingsFound::Missing);
}

TEST_F(SettingsFile, SavedIntoMissingDirectoriesAndReadBack) {
    // Neither "a" nor "qor" exists yet, so saving has to make two levels of directories.
    const fs::path file = dir_ / "a" / "qor" / "settings";
    const Settings s = with(false, 30, placed(800, 600, 10, 20));
    std::string error;
    ASSERT_TRUE(save_settings(file.string(), s, &error)) << error;
    std::string warning;
    SettingsFound found = SettingsFound::Missing;
    EXPECT_EQ(load_settings(file.string(), &warning, &found), s);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(found, SettingsFound::Whole);
    // Nothing is left beside it from the writing, and the directory made is
    // the owner's alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator{}), 1);
    struct stat st{};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SettingsFile, SavingReplacesTheOldFileWhole) {
    const fs::path file = dir_ / "settings";
    // The old file is 5013 bytes and ends in sound = off. If the new text were written over its
    // start without cutting the rest, that last line would win and turn the sound off again.
    put(file, std::string(5000, '#') + "\nsound = off\n");
    std::string error, warning;
    ASSERT_TRUE(save_settings(file.string(), with(true, 12), &error)) << error;
    EXPECT_EQ(load_settings(file.string(), &warning), with(true, 12));
    EXPECT_LT(fs::file_size(file), 400u);
}

TEST_F(SettingsFile, UnreadableOrHugeOrOddFilesGiveTheDefaultsAndOneWarning) {
    const fs::path huge = dir_ / "huge", folder = dir_ / "folder", damaged = dir_ / "damaged";
    // 100012 bytes, over the limit of 65536. The valid first line must not count either: the
    // wanted settings are the plain defaults, with the sound on.
    put(huge, "sound = off\n" + std::string(100000, '#'));
    fs::create_directories(folder);
    put(damaged, "sound = off\n\x01\x02\x03\nvolume = 900\n");
    struct Case {
        fs::path file;
        Settings want;
        const char* says;
        SettingsFound found;  // Unreadable: the program leaves the file alone
    };
    const Case cases[] = {
        {huge, Settings{}, "larger than 65536 bytes", SettingsFound::Unreadable},
        {folder, Settings{}, "directory", SettingsFound::Unreadable},
        {damaged, with(false, 100), "line 2", SettingsFound::Partly},
    };
    qor_test::InLanguage english(Lang::En);
    for (const Case& c : cases) {
        std::string warning;
        SettingsFound found = SettingsFound::Whole;
        EXPECT_EQ(load_settings(c.file.string(), &warning, &found), c.want) << c.file;
        EXPECT_EQ(found, c.found) << c.file;
        // The warning must carry the path as well as the reason, since it has to tell which file
        // was meant.
        EXPECT_NE(warning.find(c.file.string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
    }
}

TEST_F(SettingsFile, SavingWhereNoDirectoryCanBeMadeFailsWithTheReason) {
    // A regular file stands where a directory is needed, so making "qor" under it fails whatever
    // the user's permissions are, even for root.
    put(dir_ / "plain", "x");
    std::string error;
    EXPECT_FALSE(save_settings((dir_ / "plain" / "qor" / "settings").string(), Settings{}, &error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
}

}  // namespace
