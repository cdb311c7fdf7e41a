// Text on the screen: the 8 x 8 bitmap font and the two stroke fonts, their
// sizes, justification, measurement and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "tests/platform/surface_fixture.h"

namespace qor_test {
namespace {

std::string cp(const char* utf8) { return cp866::from_utf8(utf8); }

// The 66 Russian letters of code page 866: А..Я, а..п, р..я, Ё, ё.
std::vector<unsigned char> russian_letters() {
    std::vector<unsigned char> out;
    for (int c = 0x80; c <= 0xAF; ++c) out.push_back(static_cast<unsigned char>(c));
    for (int c = 0xE0; c <= 0xF1; ++c) out.push_back(static_cast<unsigned char>(c));
    return out;
}

struct Style {
    int font, size;
};

std::ostream& operator<<(std::ostream& os, const Style& s) {
    return os << "font " << s.font << " size " << s.size;
}

class TextTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        setcolor(15);
    }

    static void clear() {
        scr().px.fill(0);
        scr().dirty = plat::Rect{};
    }

    // Draws s on a cleared screen and returns the box around its ink.
    static plat::Rect ink(Style st, int h, int v, int x, int y, const std::string& s) {
        clear();
        settextstyle(st.font, 0, st.size);
        settextjustify(h, v);
        outtextxy(x, y, s.c_str());
        return bounds(painted());
    }

    // Rows of ink of a capital without overshoot, from its top to the baseline.
    static int cap_rows(Style st) {
        plat::Rect r = ink(st, LEFT_TEXT, BOTTOM_TEXT, 100, 100, cp("Н"));
        return r.b - r.t + 1;
    }
};

// ---------------------------------------------------------------------------
// The Russian letters of the stroke fonts

class RussianLetters : public TextTest, public ::testing::WithParamInterface<Style> {};

TEST_P(RussianLetters, EachDrawsInkInsideItsCellAndLine) {
    const Style st = GetParam();
    const int capital = cap_rows(st);
    settextstyle(st.font, 0, st.size);
    const int descent = textheight("X") - capital;
    for (unsigned char c : russian_letters()) {
        const char s[2] = {static_cast<char>(c), 0};
        SCOPED_TRACE(cp866::to_utf8(s));
        const int x = 200, y = 150;
        settextstyle(st.font, 0, st.size);
        const int w = textwidth(s);
        plat::Rect r = ink(st, LEFT_TEXT, BOTTOM_TEXT, x, y, s);
        ASSERT_FALSE(r.empty());
        EXPECT_GE(r.l, x);
        EXPECT_LT(r.r, x + w);
        // Every letter stands on the baseline; only accents rise above the
        // capitals, by at most half their height, and descenders stay within the line.
        EXPECT_GE(r.b, y);
        EXPECT_LE(r.b, y + descent);
        EXPECT_GE(r.t, y - capital - capital / 2);
    }
}

// A letter lost or copied from another in the font data would show as two
// codes drawing the same picture (Й without its breve is И, э copied from Э).
TEST_P(RussianLetters, NoTwoLettersLookAlike) {
    const Style st = GetParam();
    std::map<std::vector<std::uint8_t>, unsigned char> seen;
    for (unsigned char c : russian_letters()) {
        const char s[2] = {static_cast<char>(c), 0};
        ink(st, LEFT_TEXT, BOTTOM_TEXT, 10, 60, s);
        std::vector<std::uint8_t> picture(scr().px.begin(), scr().px.begin() + 100 * SCREEN_W);
        auto [it, fresh] = seen.emplace(picture, c);
        EXPECT_TRUE(fresh) << cp866::to_utf8(s) << " looks like "
                           << cp866::to_utf8(std::string(1, static_cast<char>(it->second)));
    }
}

INSTANTIATE_TEST_SUITE_P(StrokeFonts, RussianLetters,
                         ::testing::Values(Style{SMALL_FONT, 5}, Style{SMALL_FONT, 4},
                                           Style{TRIPLEX_FONT, 5}, Style{TRIPLEX_FONT, 4}));

// ---------------------------------------------------------------------------
// Glyphs at the sizes the screens draw them

// The styles of the screens' texts: the small font at size 5 (the windows, the
// table, the sign-in; the triplex font at half size, the title screen's lines,
// is drawn with the same glyphs at the same scale), the triplex font at size 4
// (the sign-in's title) and at 3 x 7/3 (the raised title).
struct ScreenStyle {
    const char* name;
    int font, size, mx, dx, my, dy;
    int box_w, box_h;  // holds two glyphs drawn from (4, box_h * 2 / 3) on
};
std::ostream& operator<<(std::ostream& os, const ScreenStyle& s) { return os << s.name; }

const ScreenStyle SCREEN_STYLES[] = {
    {"small font size 5", SMALL_FONT, 5, 1, 1, 1, 1, 40, 24},
    {"triplex half size", TRIPLEX_FONT, USER_CHAR_SIZE, 1, 2, 1, 2, 40, 24},
    {"triplex size 4", TRIPLEX_FONT, 4, 1, 1, 1, 1, 80, 48},
    {"triplex 3 x 7/3", TRIPLEX_FONT, USER_CHAR_SIZE, 3, 1, 7, 3, 150, 72},
};

class ScreenGlyphs : public TextTest, public ::testing::WithParamInterface<ScreenStyle> {
protected:
    void SetUp() override {
        TextTest::SetUp();
        const ScreenStyle& st = GetParam();
        settextstyle(st.font, 0, st.size);
        if (st.size == USER_CHAR_SIZE) setusercharsize(st.mx, st.dx, st.my, st.dy);
        settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    }

    // The ink of s drawn in the style's box, one flag per pixel of the box.
    static std::vector<std::uint8_t> drawn(const std::string& s) {
        const ScreenStyle& st = GetParam();
        for (int y = 0; y < st.box_h; ++y)
            std::fill_n(scr().px.begin() + y * SCREEN_W, st.box_w, 0);
        outtextxy(4, st.box_h * 2 / 3, s.c_str());
        std::vector<std::uint8_t> ink(static_cast<std::size_t>(st.box_w * st.box_h));
        for (int y = 0; y < st.box_h; ++y)
            for (int x = 0; x < st.box_w; ++x)
                ink[static_cast<std::size_t>(y * st.box_w + x)] = scr().at(x, y) != 0;
        return ink;
    }

    // Parts of the ink that do not touch one another, side by side or corner
    // to corner.
    static int parts(std::vector<std::uint8_t> ink) {
        const int w = GetParam().box_w, h = GetParam().box_h;
        int n = 0;
        for (int start = 0; start < w * h; ++start) {
            if (!ink[static_cast<std::size_t>(start)]) continue;
            ++n;
            std::vector<int> todo{start};
            ink[static_cast<std::size_t>(start)] = 0;
            while (!todo.empty()) {
                const int p = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p % w + dx, y = p / w + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h) continue;
                        if (!ink[static_cast<std::size_t>(y * w + x)]) continue;
                        ink[static_cast<std::size_t>(y * w + x)] = 0;
                        todo.push_back(y * w + x);
                    }
            }
        }
        return n;
    }
};

// A dot or a breve rounded onto the stroke beside it makes another letter:
// ! reads as l, й as a blotted и.
TEST_P(ScreenGlyphs, MarksStandApartFromTheirLetter) {
    for (const char* mark : {"!", "?", "i", "j", ":", ";", "й", "Й"}) {
        SCOPED_TRACE(mark);
        EXPECT_GE(parts(drawn(cp(mark))), 2);
    }
}

// Whatever two letters, digits or signs stand side by side (a player's name
// may put any of them together), one blank pixel at least lies between them.
TEST_P(ScreenGlyphs, NeighbouringGlyphsNeverTouch) {
    std::string chars = cp("!\"'(),-.0123456789:;?");
    for (int c = 'A'; c <= 'Z'; ++c) chars += {static_cast<char>(c), static_cast<char>(c + 32)};
    for (unsigned char c : russian_letters())
        if (c < 0xF0) chars += static_cast<char>(c);
    const int w = GetParam().box_w, h = GetParam().box_h;
    int touching = 0;
    for (char a : chars) {
        const std::vector<std::uint8_t> first = drawn(std::string(1, a));
        // The first glyph's pixels and their eight neighbours.
        std::vector<std::uint8_t> near_first(first.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (first[static_cast<std::size_t>(y * w + x)])
                    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
                        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx)
                            near_first[static_cast<std::size_t>(ny * w + nx)] = 1;
        for (char b : chars) {
            const std::vector<std::uint8_t> pair = drawn(std::string{a, b});
            bool touch = false;
            for (std::size_t i = 0; i < pair.size() && !touch; ++i)
                touch = pair[i] && !first[i] && near_first[i];
            if (touch && ++touching <= 10)
                ADD_FAILURE() << cp866::to_utf8(std::string{a, b}) << " touch";
        }
    }
    EXPECT_EQ(touching, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGlyphs, ::testing::ValuesIn(SCREEN_STYLES));

// ---------------------------------------------------------------------------
// The sizes the screens are laid out for

using TextSizeTest = TextTest;

TEST_F(TextSizeTest, SmallFontAtSize5FitsLinesTenPixelsApart) {
    const Style small{SMALL_FONT, 5};
    const int capital = cap_rows(small);
    EXPECT_GE(capital, 7);
    EXPECT_LE(capital, 8);
    plat::Rect r = ink(small, LEFT_TEXT, BOTTOM_TEXT, 161, 125, cp("Десятка лучших: Щуку, Фёдор"));
    EXPECT_LE(r.b - r.t + 1, 10);
    EXPECT_LE(textheight("X"), 10);
}

TEST_F(TextSizeTest, MenuLabelsFitTheHighlightBar) {
    const char* labels[] = {" F1  Справка        ", " F2  Поменять игрока", " F3  Звук включен   ",
                            " F3  Звук выключен  ", " F4  Десятка лучших ", "F10  Выход          "};
    for (const char* label : labels) {
        SCOPED_TRACE(label);
        plat::Rect r = ink({SMALL_FONT, 5}, CENTER_TEXT, CENTER_TEXT, 320, 156, cp(label));
        EXPECT_LE(textwidth(cp(label).c_str()), 176);
        EXPECT_GE(r.l, 232);
        EXPECT_LE(r.r, 407);
        EXPECT_GE(r.t, 151);  // the highlight of the item covers rows 151..164
        EXPECT_LE(r.b, 164);
    }
}

// The table of players is laid out with spaces: the dashes of an empty place
// stand under the centred columns of games, wins and rating.
TEST_F(TextSizeTest, SpacesLineUpTheColumnsOfThePlayersTable) {
    ink({SMALL_FONT, 5}, CENTER_TEXT, CENTER_TEXT, 320, 103,
        cp(" 1        -               -       -       -   "));
    std::vector<int> starts, ends;
    for (int x = 0; x < SCREEN_W; ++x) {
        bool on = false;
        for (int y = 95; y < 112; ++y) on = on || scr().at(x, y) != 0;
        bool was = !starts.empty() && ends.back() == x - 1;
        if (on && was) ends.back() = x;
        else if (on) { starts.push_back(x); ends.push_back(x); }
    }
    ASSERT_EQ(starts.size(), 5u);  // the number and four dashes
    const int columns[] = {345, 409, 475};
    for (int i = 0; i < 3; ++i) {
        int centre = (starts[static_cast<std::size_t>(i) + 2] + ends[static_cast<std::size_t>(i) + 2]) / 2;
        EXPECT_NEAR(centre, columns[i], 5) << "column " << i;
    }
    EXPECT_NEAR((starts[0] + ends[0]) / 2, 143, 5);  // the place number
}

TEST_F(TextSizeTest, TriplexAtSize4FitsTheTitleBar) {
    const Style triplex{TRIPLEX_FONT, 4};
    const int capital = cap_rows(triplex);
    EXPECT_GE(capital, 20);
    EXPECT_LE(capital, 24);
    settextstyle(TRIPLEX_FONT, 0, 4);
    EXPECT_LE(textheight("X"), 38);
    plat::Rect r = ink(triplex, CENTER_TEXT, CENTER_TEXT, 320, 26, cp("Корвы: игра"));
    EXPECT_GE(r.t, 11);  // inside the bar (180, 10)..(459, 48) and its outline
    EXPECT_LE(r.b, 47);
    EXPECT_GE(r.l, 181);
    EXPECT_LE(r.r, 458);
}

TEST_F(TextSizeTest, UserSizeScalesAcrossAndUpApart) {
    const std::string word = cp("НННН");
    settextstyle(TRIPLEX_FONT, 0, USER_CHAR_SIZE);
    setusercharsize(1, 1, 1, 1);
    const int w1 = textwidth(word.c_str());
    plat::Rect one = ink({TRIPLEX_FONT, USER_CHAR_SIZE}, LEFT_TEXT, BOTTOM_TEXT, 10, 150, word);
    setusercharsize(3, 1, 7, 3);
    const int w3 = textwidth(word.c_str());
    plat::Rect big = ink({TRIPLEX_FONT, USER_CHAR_SIZE}, LEFT_TEXT, BOTTOM_TEXT, 10, 150, word);
    EXPECT_NEAR(w3, 3 * w1, 2);
    EXPECT_NEAR((big.b - big.t) * 3.0 / (one.b - one.t), 7.0, 0.4);
}

TEST_F(TextSizeTest, TitleScreenTextsFitTheScreen) {
    settextstyle(TRIPLEX_FONT, 0, USER_CHAR_SIZE);
    setusercharsize(3, 1, 7, 3);
    const std::string title = cp("Подкидной");  // nine letters
    EXPECT_LE(textwidth(title.c_str()), 420);
    plat::Rect t = ink({TRIPLEX_FONT, USER_CHAR_SIZE}, CENTER_TEXT, CENTER_TEXT, 320, 155, title);
    EXPECT_GE(t.t, 60);
    EXPECT_LE(t.b, 250);

    setusercharsize(1, 2, 1, 2);
    const std::string line = cp("Съешь же ещё этих мягких булок, чай!");  // 36 characters
    ASSERT_EQ(line.size(), 36u);
    EXPECT_LE(textwidth(line.c_str()), 600);
    plat::Rect l = ink({TRIPLEX_FONT, USER_CHAR_SIZE}, CENTER_TEXT, CENTER_TEXT, 320, 30, line);
    EXPECT_GE(l.l, 20);
    EXPECT_LE(l.r, 619);
    EXPECT_GE(cap_rows({TRIPLEX_FONT, USER_CHAR_SIZE}), 7);  // large enough to read
}

// ---------------------------------------------------------------------------
// Justification

class StrokeJustification : public TextTest, public ::testing::WithParamInterface<Style> {};

// Capitals without overshoot: ink from the top of the capitals to the baseline.
TEST_P(StrokeJustification, PutsTheTextWhereTheJustificationSays) {
    const Style st = GetParam();
    const std::string s = cp("НИН");
    const int x = 320, y = 175;
    settextstyle(st.font, 0, st.size);
    const int w = textwidth(s.c_str());
    for (int h : {LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT})
        for (int v : {BOTTOM_TEXT, CENTER_TEXT, TOP_TEXT}) {
            SCOPED_TRACE(testing::Message() << "h " << h << " v " << v);
            plat::Rect r = ink(st, h, v, x, y, s);
            const int left = h == LEFT_TEXT ? x : h == CENTER_TEXT ? x - w / 2 : x - w;
            EXPECT_GE(r.l, left);
            EXPECT_LT(r.r, left + w);
            if (h == CENTER_TEXT) {
                EXPECT_NEAR((r.l + r.r) / 2.0, x, 2.0);
            }
            if (v == BOTTOM_TEXT) {
                EXPECT_EQ(r.b, y);
            } else if (v == TOP_TEXT) {
                EXPECT_EQ(r.t, y);
            } else {
                EXPECT_NEAR((r.t + r.b) / 2.0, y, 1.0);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(StrokeFonts, StrokeJustification,
                         ::testing::Values(Style{SMALL_FONT, 5}, Style{TRIPLEX_FONT, 4},
                                           Style{TRIPLEX_FONT, 1}));

using BitmapTextTest = TextTest;

// A card label: "10" centred on the point 9 pixels in from the card's corner
// takes the cells x + 1 .. x + 16; its ink keeps a blank column between it and
// the card's edge in column x, and its digits end in the last cell's gap column.
TEST_F(BitmapTextTest, CentredLabelTakesTheCellsAroundThePoint) {
    const int x = 260, y = 250;
    plat::Rect r = ink({DEFAULT_FONT, 1}, CENTER_TEXT, CENTER_TEXT, x + 9, y + 9, "10");
    EXPECT_EQ(r.l, x + 2);
    EXPECT_EQ(r.r, x + 15);
    EXPECT_EQ(r.t, y + 5);
    EXPECT_EQ(r.b, y + 11);
    plat::Rect one = ink({DEFAULT_FONT, 1}, CENTER_TEXT, CENTER_TEXT, x + 9, y + 9, "6");
    EXPECT_EQ(one.l, x + 5);
}

TEST_F(BitmapTextTest, PlacesTheCellByTheJustification) {
    struct Case {
        int h, v, size, left, top;  // the cell's top left corner for the point (300, 100)
    } cases[] = {
        {LEFT_TEXT, TOP_TEXT, 1, 300, 100},      {LEFT_TEXT, CENTER_TEXT, 1, 300, 96},
        {CENTER_TEXT, CENTER_TEXT, 2, 284, 92},  {RIGHT_TEXT, BOTTOM_TEXT, 1, 284, 93},
        {RIGHT_TEXT, TOP_TEXT, 2, 268, 100},     {CENTER_TEXT, BOTTOM_TEXT, 2, 284, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " v " << c.v << " size " << c.size);
        plat::Rect r = ink({DEFAULT_FONT, c.size}, c.h, c.v, 300, 100, "MM");  // M fills its cell's corners
        EXPECT_EQ(r.l, c.left);
        EXPECT_EQ(r.t, c.top);
        EXPECT_EQ(r.r, c.left + 15 * c.size - 1);  // ink ends before the gap column of the last cell
        EXPECT_EQ(r.b, c.top + 7 * c.size - 1);
    }
}

TEST_F(BitmapTextTest, DrawsTheGlyphPixelForPixelAtSizes1And2) {
    const char* F[] = {"XXXXXXX.", "XX......", "XX......", "XXXXXX..",
                       "XX......", "XX......", "XX......", "........"};
    for (int size : {1, 2}) {
        SCOPED_TRACE(size);
        ink({DEFAULT_FONT, size}, LEFT_TEXT, TOP_TEXT, 40, 30, "F");
        for (int y = 0; y < 8 * size + 2; ++y)
            for (int x = -1; x < 8 * size + 1; ++x) {
                bool in_cell = x >= 0 && y < 8 * size && x < 8 * size;
                bool want = in_cell && F[y / size][x / size] == 'X';
                ASSERT_EQ(scr().at(40 + x, 30 + y) != 0, want) << x << "," << y;
            }
    }
}

TEST_F(BitmapTextTest, MeasuresCellsAndLeavesCodesWithoutGlyphBlank) {
    settextstyle(DEFAULT_FONT, 0, 2);
    EXPECT_EQ(textwidth("-153"), 64);
    EXPECT_EQ(textheight("-153"), 16);
    const std::string cyrillic = cp("Ж");
    settextstyle(DEFAULT_FONT, 0, 1);
    EXPECT_EQ(textwidth(cyrillic.c_str()), 8);
    EXPECT_TRUE(ink({DEFAULT_FONT, 1}, LEFT_TEXT, TOP_TEXT, 10, 10, cyrillic).empty());
    // The glyph after it still goes one cell on.
    plat::Rect r = ink({DEFAULT_FONT, 1}, LEFT_TEXT, TOP_TEXT, 10, 10, cyrillic + "M");
    EXPECT_EQ(r.l, 18);
}

// ---------------------------------------------------------------------------
// Colour, the changed area and the edges of the screen

using TextDrawingTest = TextTest;

TEST_F(TextDrawingTest, DrawsOnlyInkInTheCurrentColourAndMarksItsBox) {
    const Style styles[] = {{DEFAULT_FONT, 2}, {SMALL_FONT, 5}, {TRIPLEX_FONT, 4}};
    for (const Style& st : styles) {
        SCOPED_TRACE(st);
        scr().px.fill(9);
        scr().dirty = plat::Rect{};
        setcolor(14);
        settextstyle(st.font, 0, st.size);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        outtextxy(320, 175, cp("Ход 10").c_str());
        plat::Rect box;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) {
                int c = scr().at(x, y);
                ASSERT_TRUE(c == 9 || c == 14) << x << "," << y;
                if (c == 14) box.add({x, y, x, y});
            }
        ASSERT_FALSE(box.empty());
        EXPECT_EQ(scr().dirty.l, box.l);
        EXPECT_EQ(scr().dirty.t, box.t);
        EXPECT_EQ(scr().dirty.r, box.r);
        EXPECT_EQ(scr().dirty.b, box.b);
    }
}

TEST_F(TextDrawingTest, ClipsAtTheEdgesOfTheScreen) {
    const std::string s = cp("ЖШЩ10 Ёж");
    struct Where {
        int x, y;
        bool ink;
    } places[] = {
        {0, 175, true},       {639, 175, true},        {320, 0, true},
        {320, 349, true},     {0, 0, true},            {639, 349, true},
        {-2000, 175, false},  {3000, 175, false},      {320, -500, false},
        {INT_MIN, INT_MIN, false}, {INT_MAX, INT_MAX, false},
    };
    const Style styles[] = {{DEFAULT_FONT, 2}, {SMALL_FONT, 5}, {TRIPLEX_FONT, 10},
                            {TRIPLEX_FONT, USER_CHAR_SIZE}};
    for (const Style& st : styles)
        for (const Where& w : places) {
            SCOPED_TRACE(testing::Message() << st << " at " << w.x << "," << w.y);
            setusercharsize(3, 1, 7, 3);
            plat::Rect r = ink(st, CENTER_TEXT, CENTER_TEXT, w.x, w.y, s);
            EXPECT_EQ(!r.empty(), w.ink);
            expect_dirty_is_painted();
        }
}

TEST_F(TextDrawingTest, EmptyTextDrawsNothing) {
    for (const char* s : {"", static_cast<const char*>(nullptr)}) {
        ink({TRIPLEX_FONT, 4}, CENTER_TEXT, CENTER_TEXT, 320, 175, s ? s : "");
        outtextxy(320, 175, s);
        EXPECT_TRUE(painted().empty());
        EXPECT_TRUE(scr().dirty.empty());
        EXPECT_EQ(textwidth(s), 0);
    }
}

// ---------------------------------------------------------------------------
// Bad arguments

TEST_F(TextTest, BadStyleArgumentsFallBackToWorkingValues) {
    const std::string s = cp("Выход");
    settextstyle(SMALL_FONT, 0, 5);
    const int w = textwidth(s.c_str());

    settextstyle(TRIPLEX_FONT, 0, USER_CHAR_SIZE);
    setusercharsize(1, 1, 1, 1);
    const int unit = textwidth(s.c_str());
    setusercharsize(2, 0, 1, 0);  // no division by zero: taken as 1/1
    EXPECT_EQ(textwidth(s.c_str()), unit);
    EXPECT_GT(textheight(s.c_str()), 0);

    settextstyle(SMALL_FONT, 0, 5);
    settextjustify(7, -1);  // ignored
    EXPECT_EQ(plat::draw_state().hjust, LEFT_TEXT);
    settextjustify(CENTER_TEXT, 9);
    EXPECT_EQ(plat::draw_state().hjust, CENTER_TEXT);
    EXPECT_EQ(plat::draw_state().vjust, TOP_TEXT);
    EXPECT_EQ(textwidth(s.c_str()), w);

    settextstyle(7, 0, 1);  // an unknown font is the bitmap font
    EXPECT_EQ(textwidth(s.c_str()), 40);
    settextstyle(DEFAULT_FONT, 0, 0);  // the bitmap font has no user size
    EXPECT_EQ(textheight(s.c_str()), 8);
    settextstyle(DEFAULT_FONT, 0, 99);
    EXPECT_EQ(textheight(s.c_str()), 80);
}

}  // namespace
}  // namespace qor_test
