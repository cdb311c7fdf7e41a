// The line editor of the sign-in screen: what it takes, what it returns and
// what it leaves on the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "records/input_str.h"
#include "tests/records/test_signin_steps.h"

namespace {

using namespace signin_test;

struct EditCase {
    const char* what;
    Steps input;
    std::string result;  // code page 866; empty for a cancelled entry
};

Steps join(std::initializer_list<Steps> parts) {
    Steps s;
    for (const Steps& p : parts) add(s, p);
    return s;
}

std::vector<EditCase> edit_cases() {
    const std::string cancelled;
    return {
        {"the text typed, then spaces", join({type("Вася"), {key(ENTER)}}), padded("Вася")},
        {"no more characters than the length",
         join({type("abcdefghijklmnopqrstuvwxyz"), {key(ENTER)}}), "abcdefghijklmnopqrst"},
        {"Enter and Backspace in an empty field do nothing",
         join({{key(ENTER), key(BACKSPACE)}, type("a"), {key(ENTER)}}), padded("a")},
        {"Backspace takes the last character back",
         join({type("abc"), {key(BACKSPACE), key(BACKSPACE)}, type("x"), {key(ENTER)}}),
         padded("ax")},
        {"codes from 240 up but Ё and ё, control characters, arrows and function keys are not typed",
         join({{key(0x00F2), key(0x00FF), key(keys::TAB), key(UP), key(F1)}, type("я"),
               {key(ENTER)}}),
         padded("я")},
        // The records cannot hold Ё and ё: they are kept as Е and е, however
        // they come (the Russian layout's key, or Alt and the code).
        {"Ё and ё are kept as Е and е", join({type("Алёна Ёж"), {key(0x00F0), key(0x00F1), key(ENTER)}}),
         padded("Алена ЕжЕе")},
        {"a name of spaces only", join({type("  "), {key(ENTER)}}), std::string(20, ' ')},
        {"a left click is Enter, but not in an empty field",
         join({click(10, 10), type("q"), click(600, 30)}), padded("q")},
        {"Esc cancels", join({type("abc"), {key(ESC)}}), cancelled},
        {"the right button cancels", join({type("abc"), click(10, 10, true)}), cancelled},
        {"Esc in an empty field cancels", {key(ESC)}, cancelled},
    };
}

using Editor = Screen;

TEST_F(Editor, ReturnsTheFieldPaddedOrNothingWhenCancelled) {
    for (bool password : {false, true}) {
        for (const EditCase& c : edit_cases()) {
            SCOPED_TRACE(std::string(c.what) + (password ? " (password field)" : ""));
            steps(c.input);
            EXPECT_EQ(InputStr(18, 23, 20, password), c.result);
            EXPECT_EQ(steps_left(), 0);
        }
    }
}

TEST_F(Editor, TellsItsWaitByTheKindOfField) {
    for (bool password : {false, true}) {
        Wait seen = Wait::None;
        steps({look([&] { seen = WAITING; }), key(ESC)});
        InputStr(18, 23, 20, password);
        EXPECT_EQ(seen, password ? Wait::SignInPassword : Wait::SignInName);
        EXPECT_EQ(WAITING, Wait::None);
    }
}

TEST_F(Editor, CancelsOnlyAfterAPause) {
    steps({key(ESC)});
    const auto before = dos::clock_ms();
    InputStr(18, 23, 20);
    EXPECT_GE(dos::clock_ms() - before, 100);
}

// The field of column 50, row 23: characters centred from (396, 313) on.
constexpr int L = 382, T = 304, R = 480, B = 324;

void blank_field() {
    setfillstyle(SOLID_FILL, 0);
    bar(L, T, R, B);
}

// The field as it looks once the text has been typed, in the next wait.
std::vector<int> field_after(const char* typed, bool password) {
    blank_field();
    std::vector<int> seen;
    Steps s = type(typed);
    s.push_back(look([&] { seen = pixels(L, T, R, B); }));
    s.push_back(key(ESC));
    steps(s);
    InputStr(50, 23, 10, password);
    return seen;
}

TEST_F(Editor, APasswordFieldShowsAsterisksOnly) {
    const auto secret = field_after("secret", true);
    EXPECT_EQ(field_after("qwerty", true), secret);
    EXPECT_NE(field_after("qwerty", false), field_after("secret", false));
    // Something is drawn: the field is not what it was before typing.
    EXPECT_NE(field_after("", true), secret);
}

// The field shows the letter that is stored.
TEST_F(Editor, ShowsYoAsTheYeItKeeps) {
    EXPECT_EQ(field_after("Алёна Ёж", false), field_after("Алена Еж", false));
    EXPECT_NE(field_after("Алёна Ёж", false), field_after("Ална Ж", false));
}

TEST_F(Editor, BackspaceWipesTheCharacterOff) {
    for (bool password : {false, true}) {
        SCOPED_TRACE(password ? "password field" : "name field");
        // Colour 0 shows blue as colour 1 does while the sign-in screen is up:
        // what is drawn again in colour 1 is gone from sight.
        setbkcolor(1);
        blank_field();
        std::vector<int> empty, wiped;
        Steps s = {look([&] { empty = pixels(L, T, R, B, true); })};
        add(s, type("Жук"));
        add(s, {key(BACKSPACE), key(BACKSPACE), key(BACKSPACE),
                look([&] { wiped = pixels(L, T, R, B, true); }), key(ESC)});
        steps(s);
        InputStr(50, 23, 10, password);
        EXPECT_EQ(wiped, empty);
    }
}

TEST_F(Editor, TheCursorBlinksEveryTenthOfASecond) {
    blank_field();
    // The cursor stands at position 1 after one character: (404, 313).
    auto lit = [] {
        int n = 0;
        for (int y = 304; y <= 324; ++y)
            for (int x = 400; x <= 408; ++x) n += getpixel(x, y) == 7;
        return n > 0;
    };
    std::vector<bool> seen;
    Steps s = type("a");
    for (int k = 0; k < 4; ++k) {
        s.push_back(look([&] { seen.push_back(lit()); }));
        add(s, elapse(100));
    }
    s.push_back(key(ESC));
    steps(s);
    InputStr(50, 23, 10);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
