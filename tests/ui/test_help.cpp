// The help: how the file is read into its lines, and the window with its
// pages, buttons and keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "tests/ui/window_fixture.h"
#include "ui/help.h"
#include "ui/wait.h"
#include "ui/waits.h"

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

}  // namespace
