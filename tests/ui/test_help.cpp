// The help: how the file is read into its lines, and the window with its
// pages, buttons and keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/language.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "qortext_en.h"
#include "tests/ui/window_fixture.h"
#include "ui/help.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"

namespace {

using namespace win_test;
namespace fs = std::filesystem;

// Reads `bytes` as qortext.hlp from a directory of its own.
void load(const std::string& bytes) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("qor_help_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "qortext.hlp", std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    LoadText();
    fs::current_path(old);
    fs::remove_all(dir);
}

void fill_text(char c) {
    for (auto& line : TEXT) {
        std::memset(line, c, 40);
        line[40] = 0;
    }
}

std::string line(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

struct FileCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // TEXT from line 0; the rest of the 67 empty
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class LoadTextReads : public ::testing::TestWithParam<FileCase> {
protected:
    void TearDown() override { std::memset(TEXT, 0, sizeof TEXT); }
};

TEST_P(LoadTextReads, LinesAsTheGameKeepsThem) {
    const FileCase& c = GetParam();
    fill_text('z');  // what the file does not supply must end up empty
    load(c.bytes);
    for (int i = 0; i < 67; ++i) {
        const std::string want = i < static_cast<int>(c.lines.size()) ? c.lines[i] : "";
        EXPECT_EQ(std::string(TEXT[i]), want) << "line " << i;
    }
    // Beyond the 67 lines nothing is read.
    for (int i = 67; i < 70; ++i) EXPECT_EQ(std::string(TEXT[i]), line('z', 40)) << "line " << i;
}

const std::string HEADS = "one\r\ntwo\r\nthree\r\nfour\r\n";

INSTANTIATE_TEST_SUITE_P(
    Help, LoadTextReads,
    ::testing::Values(
        FileCase{"LinesUpToFortyAreTakenWhole",
                 HEADS + line('a', 40) + "\r\nshort\r\n\r\nlast\r\n",
                 {line('a', 40), "short", "", "last"}},
        // 41 characters: the last is lost and its line end makes an empty line.
        FileCase{"ALineOfFortyOneLosesItsLastAndIsFollowedByAnEmptyLine",
                 HEADS + line('b', 41) + "\r\nnext\r\n", {line('b', 40), "", "next"}},
        // From the 42nd character on, the rest is read as the next line.
        FileCase{"ALongerLineIsCutAfterFortyAndItsRestIsTheNextLine",
                 HEADS + line('c', 40) + "X" + "rest\r\nnext\r\n", {line('c', 40), "rest", "next"}},
        // A heading of 40 characters is read in two, its line end counting as
        // the next heading: one heading fewer is skipped after it.
        FileCase{"AHeadingOfFortyIsSplitInTwo",
                 line('h', 40) + "\r\ntwo\r\nthree\r\nfour\r\nfirst\r\n", {"four", "first"}},
        FileCase{"AHeadingOfThirtyNineIsOneHeading",
                 line('h', 39) + "\r\ntwo\r\nthree\r\nfour\r\nfirst\r\n", {"first"}},
        FileCase{"CarriageReturnsAreDroppedAnywhere", HEADS + "ab\rcd\r\n\r\r\nef\n",
                 {"abcd", "", "ef"}},
        FileCase{"CtrlZEndsTheText", HEADS + "before\r\nhalf\x1A" "after\r\nmore\r\n",
                 {"before", "half"}},
        FileCase{"LinesAfterTheSixtySeventhAreIgnored",
                 [] {
                     std::string s = HEADS;
                     for (int i = 0; i < 70; ++i) s += "n" + std::to_string(i) + "\r\n";
                     return s;
                 }(),
                 [] {
                     std::vector<std::string> v;
                     for (int i = 0; i < 67; ++i) v.push_back("n" + std::to_string(i));
                     return v;
                 }()}),
    [](const auto& p) { return std::string(p.param.name); });

// The window.
constexpr int L = 145, T = 100, R = 495, B = 250;
constexpr int FIRST[6] = {0, 7, 19, 31, 43, 55};
constexpr int COUNT[6] = {7, 12, 12, 12, 12, 12};

class HelpWindow : public WindowTable {
protected:
    void TearDown() override {
        std::memset(TEXT, 0, sizeof TEXT);
        WindowTable::TearDown();
    }
    // Each line says which it is, so that every page looks different.
    static void numbered_text() {
        for (int i = 0; i < 67; ++i) std::snprintf(TEXT[i], sizeof TEXT[i], "line %d", i);
    }
    // The steps that open the help from a pause and go to `page`.
    static std::vector<Step> open_at(int page) {
        std::vector<Step> s = {key(F1)};
        for (int i = 0; i < page; ++i) s.push_back(key(PGDN));
        return s;
    }
};

// The rows of the text area that hold ink of the text colour, grouped into
// bands of touching rows: one band per line shown; returns the lowest row of
// each.
std::vector<int> band_bottoms() {
    std::vector<int> bottoms;
    bool in_band = false;
    for (int y = 115; y <= 237; ++y) {
        const bool ink = count(160, y, 481, y, 8) > 0;
        if (in_band && !ink) bottoms.push_back(y - 1);
        in_band = ink;
    }
    if (in_band) bottoms.push_back(237);
    return bottoms;
}

// Each page shows its own lines, 10 rows apart, the first page starting lower
// than the others: lines are set only on the page looked at, so a page that
// took a line too many or too few shows a band more or less.
class HelpPages : public HelpWindow, public ::testing::WithParamInterface<int> {};

TEST_P(HelpPages, ShowTheirLinesFromTheirFirstRow) {
    const int page = GetParam();
    for (int i = 0; i < 67; ++i) {
        const bool on_page = i >= FIRST[page] && i < FIRST[page] + COUNT[page];
        std::strcpy(TEXT[i], on_page ? cp866::text("ЖЖ").c_str() : "");
    }
    std::vector<Step> s = open_at(page);
    s.push_back(look([&] {
        EXPECT_EQ(WAITING, Wait::Help);
        const std::vector<int> bottoms = band_bottoms();
        ASSERT_EQ(static_cast<int>(bottoms.size()), COUNT[page]);
        // Justified left and bottom: the line stands on its row.
        const int first = page == 0 ? 150 : 125;
        for (int i = 0; i < COUNT[page]; ++i) EXPECT_EQ(bottoms[i], first + 10 * i) << "line " << i;
        // ... and starts at x 161.
        EXPECT_EQ(count(160, 115, 160, 237, 8), 0);
        EXPECT_GT(count(161, 115, 163, 237, 8), 0);
    }));
    s.push_back(key(ESC));
    s.push_back(key(keys::X));
    steps(s);
    getch();
    EXPECT_EQ(steps_left(), 0);
}

INSTANTIATE_TEST_SUITE_P(Help, HelpPages, ::testing::Range(0, 6),
                         [](const auto& p) { return "Page" + std::to_string(p.param); });

// Labels in colour 15 on the buttons, left out where the button can go no
// further.
bool labelled(int left) { return count(left + 1, 240, left + 49, 249, 15) > 0; }

// At the ends PgUp and PgDn, by key or by their button (also the one without
// a label), change nothing and leave the help open.
TEST_F(HelpWindow, PgUpOnTheFirstPageAndPgDnOnTheLastChangeNothing) {
    numbered_text();
    Pixels first, last;
    steps(seq({{key(F1), look([&] {
                    first = area(L, T, R, B);
                    EXPECT_FALSE(labelled(260));
                    EXPECT_TRUE(labelled(330));
                    shot("help_page0");
                }),
                key(PGUP), look([&] { EXPECT_TRUE(area(L, T, R, B) == first); })},
               click(285, 245),
               {look([&] {
                    EXPECT_EQ(WAITING, Wait::Help);
                    EXPECT_TRUE(area(L, T, R, B) == first);
                }),
                key(PGDN), key(PGDN), key(PGDN), key(PGDN), key(PGDN), look([&] {
                    last = area(L, T, R, B);
                    EXPECT_TRUE(labelled(260));
                    EXPECT_FALSE(labelled(330));
                    shot("help_page5");
                }),
                key(PGDN), look([&] { EXPECT_TRUE(area(L, T, R, B) == last); })},
               click(355, 245),
               {look([&] {
                    EXPECT_EQ(WAITING, Wait::Help);
                    EXPECT_TRUE(area(L, T, R, B) == last);
                }),
                key(ESC), key(keys::X)}}));
    getch();
    EXPECT_EQ(steps_left(), 0);
}

// Clicks from page 1: the buttons answer on x 261..309 and 331..379, y
// 239..249; every other click inside the window shows the page again.
struct PageClick {
    const char* name;
    int x, y;
    int page;  // the page shown after it
};
void PrintTo(const PageClick& c, std::ostream* os) { *os << c.name; }

class HelpClicks : public HelpWindow, public ::testing::WithParamInterface<PageClick> {};

TEST_P(HelpClicks, OnlyTheButtonsTurnThePage) {
    const PageClick& c = GetParam();
    numbered_text();
    Pixels pages[3];
    steps(seq({{key(F1), look([&] { pages[0] = area(L, T, R, B); }), key(PGDN),
                look([&] { pages[1] = area(L, T, R, B); }), key(PGDN),
                look([&] { pages[2] = area(L, T, R, B); }), key(PGUP)},
               click(c.x, c.y),
               {look([&] {
                    EXPECT_EQ(WAITING, Wait::Help);
                    EXPECT_TRUE(area(L, T, R, B) == pages[c.page]);
                }),
                key(ESC), key(keys::X)}}));
    getch();
    EXPECT_EQ(steps_left(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpClicks,
    ::testing::Values(PageClick{"PgUpTopLeft", 261, 239, 0},
                      PageClick{"PgUpBottomRight", 309, 249, 0},
                      PageClick{"LeftOfPgUp", 260, 245, 1}, PageClick{"RightOfPgUp", 310, 245, 1},
                      PageClick{"AbovePgUp", 285, 238, 1}, PageClick{"BelowPgUp", 285, 250, 1},
                      PageClick{"PgDnTopLeft", 331, 239, 2},
                      PageClick{"PgDnBottomRight", 379, 249, 2},
                      PageClick{"RightOfPgDn", 380, 245, 1}, PageClick{"OnTheText", 300, 170, 1},
                      PageClick{"OnTheWindowsCorner", 145, 100, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// Every other key closes the help, F1 included (it opens no second help), as
// do a right click and a left click outside; the pause then goes on.
struct Closer {
    const char* name;
    std::vector<Step> input;
};
void PrintTo(const Closer& c, std::ostream* os) { *os << c.name; }

class HelpCloses : public HelpWindow, public ::testing::WithParamInterface<Closer> {};

TEST_P(HelpCloses, AndThePauseGoesOn) {
    numbered_text();
    const Pixels before = screen_now();
    std::vector<Step> s = open_at(2);
    s.insert(s.end(), GetParam().input.begin(), GetParam().input.end());
    s.push_back(look([&] {
        EXPECT_EQ(WAITING, Wait::Getch);
        EXPECT_TRUE(screen_now() == before);
    }));
    s.push_back(key(keys::X));
    steps(s);
    getch();
    EXPECT_EQ(steps_left(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpCloses,
    ::testing::Values(Closer{"Esc", {key(ESC)}}, Closer{"Enter", {key(ENTER)}},
                      Closer{"Space", {key(SPACE)}}, Closer{"F1", {key(F1)}},
                      Closer{"Up", {key(UP)}}, Closer{"RightClickInside", click(300, 170, true)},
                      Closer{"LeftClickLeftOfIt", click(144, 170)},
                      Closer{"LeftClickRightOfIt", click(496, 170)},
                      Closer{"LeftClickAboveIt", click(320, 99)},
                      Closer{"LeftClickBelowIt", click(320, 251)}),
    [](const auto& p) { return std::string(p.param.name); });

// The help leaves texts centred on their point again, as the rest of the
// game draws them.
TEST_F(HelpWindow, PutsTheJustificationBackToCentre) {
    auto sample = [] {
        setfillstyle(SOLID_FILL, 0);
        bar(0, 0, 120, 40);
        setcolor(15);
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        outtextxy(60, 20, "Qor");
        return area(0, 0, 120, 40);
    };
    const Pixels centred = sample();
    steps({key(F1), key(ESC), key(keys::X)});
    getch();
    EXPECT_TRUE(sample() == centred);
}

// The English help, carried in the program.

// A line's width in the window's font.
int width(const std::string& text) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    return textwidth(text.c_str());
}

// Every heading and line as the help file would be read (headings of at most
// 39 characters, lines of at most 40), no line empty, every line inside the
// window's text area in its font, and nothing but Latin letters, digits and
// signs: a Cyrillic letter that looks Latin would pass the build unseen.
TEST(EnglishHelp, KeepsToTheFileFormsLimitsAndTheWindowsWidth) {
    const auto plain = [](const std::string& s) {
        for (char c : s)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
        return true;
    };
    for (const std::string h : HELP_EN_HEADINGS) {
        EXPECT_FALSE(h.empty());
        EXPECT_LE(h.size(), 39u) << h;
        EXPECT_TRUE(plain(h)) << h;
    }
    // A line starts one column into the area and must end inside it.
    const int room = HELP_AREA_RIGHT - HELP_AREA_LEFT;
    for (int i = 0; i < 67; ++i) {
        const std::string l = HELP_EN[i];
        EXPECT_FALSE(l.empty()) << "line " << i;
        EXPECT_LE(l.size(), 40u) << "line " << i << ": " << l;
        EXPECT_LE(width(l), room) << "line " << i << ": " << l;
        EXPECT_TRUE(plain(l)) << "line " << i << ": " << l;
    }
}

// The Russian help as the build distributes it: every line inside the
// window's text area in its font (Cyrillic letters run wider than Latin
// ones, so a line within the file's 40 characters may still overrun), and
// no line of a page left empty.
TEST(RussianHelp, EveryLineFitsTheWindowsWidth) {
    std::ifstream in(std::string(QOR_DIST_DIR) + "/qortext.hlp", std::ios::binary);
    ASSERT_TRUE(in) << QOR_DIST_DIR;
    std::stringstream bytes;
    bytes << in.rdbuf();
    load(bytes.str());
    const int room = HELP_AREA_RIGHT - HELP_AREA_LEFT;
    for (int i = 0; i < 67; ++i) {
        const std::string l = TEXT[i];
        EXPECT_FALSE(l.empty()) << "line " << i;
        EXPECT_LE(width(l), room) << "line " << i << ": " << cp866::to_utf8(l);
    }
    std::memset(TEXT, 0, sizeof TEXT);
}

// The pages are those of the Russian help: every page after the first opens
// with its heading, in capitals and centred in the window by leading spaces,
// and no other line is a heading, so no page starts or ends off its subject.
TEST(EnglishHelp, EachPageAfterTheFirstOpensWithItsCentredHeading) {
    const auto heading = [](const std::string& l) {
        bool letter = false;
        for (char c : l) {
            if (c >= 'a' && c <= 'z') return false;
            letter = letter || (c >= 'A' && c <= 'Z');
        }
        return letter;
    };
    for (int page = 0; page < 6; ++page)
        for (int i = FIRST[page]; i < FIRST[page] + COUNT[page]; ++i) {
            const std::string l = HELP_EN[i];
            const bool first = i == FIRST[page] && page > 0;
            EXPECT_EQ(heading(l), first) << "page " << page << " line " << i << ": " << l;
            if (!first) continue;
            const std::size_t lead = l.find_first_not_of(' ');
            ASSERT_NE(lead, std::string::npos);
            const int centre_twice =
                2 * (HELP_AREA_LEFT + 1 + width(l.substr(0, lead))) + width(l.substr(lead));
            // Within half a space of the window's middle, x 320.
            EXPECT_LE(std::abs(centre_twice - 2 * 320), width(" ")) << l;
        }
}

// Speaks English for one test and Russian again after it.
class HelpInEnglish : public HelpWindow {
protected:
    void TearDown() override {
        LANG = Lang::Ru;
        HelpWindow::TearDown();
    }
    // The window as it shows `page`, from a pause.
    static Pixels page_shown(int page) {
        Pixels shown;
        std::vector<Step> s = open_at(page);
        s.push_back(look([&] {
            EXPECT_EQ(WAITING, Wait::Help);
            shown = area(L, T, R, B);
        }));
        s.push_back(key(ESC));
        s.push_back(key(keys::X));
        steps(s);
        getch();
        EXPECT_EQ(steps_left(), 0);
        return shown;
    }
};

// In English each page shows the English lines, whatever the Russian file
// gave TEXT, exactly where the Russian ones stand: the same page in Russian
// with TEXT holding the English lines looks the same below the title.
class HelpPagesInEnglish : public HelpInEnglish, public ::testing::WithParamInterface<int> {};

TEST_P(HelpPagesInEnglish, ShowTheEnglishLinesWhereTheRussianStand) {
    const int page = GetParam();
    for (auto& t : TEXT) std::strcpy(t, cp866::text("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ").c_str());
    LANG = Lang::En;
    const Pixels english = page_shown(page);
    for (int i = 0; i < 67; ++i) std::strcpy(TEXT[i], HELP_EN[i]);
    LANG = Lang::Ru;
    const Pixels russian = page_shown(page);

    ASSERT_EQ(english.size(), russian.size());
    const int w = R - L + 1;
    int differ = 0;
    for (int y = 113 - T; y <= B - T; ++y)
        for (int x = 0; x < w; ++x)
            if (english[y * w + x] != russian[y * w + x]) ++differ;
    EXPECT_EQ(differ, 0) << "pixels below the title that differ on page " << page;
    shot("help_en_page" + std::to_string(page));
}

INSTANTIATE_TEST_SUITE_P(Help, HelpPagesInEnglish, ::testing::Range(0, 6),
                         [](const auto& p) { return "Page" + std::to_string(p.param); });

// The English text's ink stays inside the text area on every page: none in
// the columns between the area and the inner frame on either side.
TEST_F(HelpInEnglish, NoPageInksBeyondTheTextArea) {
    LANG = Lang::En;
    std::vector<Step> s = {key(F1)};
    for (int page = 0; page < 6; ++page) {
        if (page > 0) s.push_back(key(PGDN));
        s.push_back(look([page] {
            EXPECT_EQ(count(153, HELP_AREA_TOP, HELP_AREA_LEFT, HELP_AREA_BOTTOM, 8), 0) << page;
            EXPECT_EQ(count(HELP_AREA_RIGHT + 1, HELP_AREA_TOP, 487, HELP_AREA_BOTTOM, 8), 0) << page;
            EXPECT_GT(count(HELP_AREA_LEFT + 1, HELP_AREA_TOP, HELP_AREA_RIGHT, HELP_AREA_BOTTOM, 8), 0)
                << page;
        }));
    }
    s.push_back(key(ESC));
    s.push_back(key(keys::X));
    steps(s);
    getch();
    EXPECT_EQ(steps_left(), 0);
}

// The title tab says "Справка" in Russian and "Help" in English, centred on
// the tab as drawn by hand.
struct TitleCase {
    const char* name;
    Lang lang;
    std::string title;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class HelpTitle : public HelpInEnglish, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(HelpTitle, NamesTheWindowInTheGamesLanguage) {
    const TitleCase& c = GetParam();
    LANG = c.lang;
    Pixels tab;
    steps({key(F1), look([&] { tab = area(285, 100, 355, 112); }), key(ESC), key(keys::X)});
    getch();
    ASSERT_EQ(steps_left(), 0);

    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    EXPECT_LT(textwidth(c.title.c_str()), 355 - 285);
    setfillstyle(SOLID_FILL, 3);
    bar(285, 100, 355, 112);
    setcolor(8);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(320, 105, c.title.c_str());
    EXPECT_TRUE(area(285, 100, 355, 112) == tab);
}

INSTANTIATE_TEST_SUITE_P(Help, HelpTitle,
                         ::testing::Values(TitleCase{"Russian", Lang::Ru, cp866::text("Справка").c_str()},
                                           TitleCase{"English", Lang::En, "Help"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
