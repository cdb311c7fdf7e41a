// Key events to key codes: scan codes by physical key, characters from
// the typed text, Alt numbers on the keypad, the full-screen keys.
#include "platform/key_translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/typed_letters.h"

namespace {

using plat::KeyTranslator;
using Codes = std::vector<std::uint16_t>;
namespace hid = plat::hid;
using plat::MOD_CTRL;
using plat::MOD_LALT;
using plat::MOD_NUM;
using plat::MOD_RALT;
using plat::MOD_SHIFT;

constexpr int HID_A = 4, HID_Q = 20, HID_X = 27, HID_1 = 30, HID_2 = 31, HID_GRAVE = 53, HID_KP8 = 96;

// A small keyboard: presses and releases with the text the layout types.
struct Keyboard {
    KeyTranslator kt;
    std::int64_t now = 1000;

    // A press and, when the layout types something, its text right behind it.
    void type(int hid, unsigned mods = 0, const char* text = nullptr, bool repeat = false) {
        kt.key_down(hid, mods, repeat, now);
        if (text) kt.text(text, now);
    }
    void release(int hid) { kt.key_up(hid, now); }
    Codes take() { return kt.take(); }
};

std::uint16_t named(const char* name) { return *keys::named(name); }

TEST(XtScan, CharacterKeysMatchTheUsLayout) {
    // The USB usages of a..z, 1..9, 0 run in order.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(plat::xt_scan(HID_A + i), keys::scan_of_char(static_cast<std::uint8_t>('a' + i))) << char('a' + i);
    for (int i = 0; i < 10; ++i) {
        char digit = i == 9 ? '0' : static_cast<char>('1' + i);
        EXPECT_EQ(plat::xt_scan(HID_1 + i), keys::scan_of_char(static_cast<std::uint8_t>(digit))) << digit;
    }
    const std::pair<int, char> punctuation[] = {
        {44, ' '}, {45, '-'}, {46, '='}, {47, '['}, {48, ']'}, {49, '\\'},
        {51, ';'}, {52, '\''}, {53, '`'}, {54, ','}, {55, '.'}, {56, '/'},
    };
    for (auto [h, c] : punctuation)
        EXPECT_EQ(plat::xt_scan(h), keys::scan_of_char(static_cast<std::uint8_t>(c))) << c;
}

TEST(XtScan, KeysThatGiveNoCode) {
    for (int h : {0, 57 /* Caps Lock */, 83 /* Num Lock */, 224, 225, 226, 227, 228, 229, 230, 231, 500, -1})
        EXPECT_EQ(plat::xt_scan(h), 0) << h;
}

TEST(KeyCodes, CommandKeysHaveTheirFixedCodes) {
    struct Case {
        int hid;
        const char* name;
    } cases[] = {
        {41, "esc"},     {40, "enter"},   {88, "enter"} /* keypad Enter */, {42, "backspace"},
        {43, "tab"},     {44, "space"},   {58, "f1"},   {59, "f2"},  {60, "f3"},  {61, "f4"},
        {67, "f10"},     {69, "f12"},     {82, "up"},   {81, "down"}, {80, "left"}, {79, "right"},
        {75, "pgup"},    {78, "pgdn"},    {74, "home"}, {77, "end"},
    };
    for (const Case& c : cases) {
        Keyboard kb;
        kb.type(c.hid, 0, c.hid == 44 ? " " : nullptr);
        EXPECT_EQ(kb.take(), Codes{named(c.name)}) << c.name << " (usage " << c.hid << ")";
    }
    Keyboard kb;
    kb.type(73);  // Insert
    kb.type(76);  // Delete
    EXPECT_EQ(kb.take(), (Codes{82 << 8, 83 << 8}));
}

TEST(KeyCodes, KeypadFollowsNumLock) {
    Keyboard kb;
    kb.type(HID_KP8);                   // Num Lock off: the Up key of the old keypad
    kb.type(HID_KP8, MOD_NUM, "8");     // on: the digit, same scan code
    kb.type(86, 0, "-");                // keypad minus types at any time
    EXPECT_EQ(kb.take(), (Codes{named("up"), 72 << 8 | '8', 74 << 8 | '-'}));
}

TEST(KeyCodes, PressAndTextMakeOneCode) {
    struct Case {
        const char* what;
        int hid;
        unsigned mods;
        const char* text;
        std::uint16_t want;
    } cases[] = {
        {"a", HID_A, 0, "a", 0x1E61},
        {"Shift+a", HID_A, MOD_SHIFT, "A", 0x1E41},
        {"Russian ф on the A key", HID_A, 0, "ф", 0x1EE4},
        {"Russian Я on the Z key", 29, MOD_SHIFT, "Я", 0x2C9F},
        {"Russian Ё on the ` key", HID_GRAVE, MOD_SHIFT, "Ё", 0x29F0},
        {"Russian ж on the ; key", 51, 0, "ж", 0x27A6},
        {"é on the 2 key: its plain letter", HID_2, 0, "é", 0x0365},
        {"a character with no form keeps the scan code alone", HID_2, 0, "Ω", 0x0300},
        {"AltGr types", HID_Q, MOD_RALT, "@", 0x1040},
        {"Ctrl+a", HID_A, MOD_CTRL, nullptr, 0x1E00},
        {"Alt+x swallows its text", HID_X, MOD_LALT, "x", 0x2D00},
        {"Ctrl+Enter", 40, MOD_CTRL, nullptr, 0x1C00},
    };
    for (const Case& c : cases) {
        Keyboard kb;
        kb.type(c.hid, c.mods, c.text);
        EXPECT_EQ(kb.take(), Codes{c.want}) << c.what;
    }
}

TEST(KeyCodes, RepeatsDeliverTheCodeAgain) {
    Keyboard kb;
    kb.type(HID_A, 0, "a");
    kb.type(HID_A, 0, "a", true);
    kb.type(HID_A, 0, "a", true);
    kb.type(82, 0, nullptr, true);  // Up held down
    EXPECT_EQ(kb.take(), (Codes{0x1E61, 0x1E61, 0x1E61, named("up")}));
}

TEST(KeyCodes, PressWithoutTextWaitsThenGoesWithoutCharacter) {
    Keyboard kb;
    kb.type(HID_A);  // a dead key, or text still on its way
    EXPECT_TRUE(kb.take().empty());
    ASSERT_TRUE(kb.kt.due().has_value());
    EXPECT_EQ(*kb.kt.due(), kb.now + KeyTranslator::TEXT_WAIT_MS);
    kb.kt.tick(kb.now + KeyTranslator::TEXT_WAIT_MS - 1);
    EXPECT_TRUE(kb.take().empty());
    kb.kt.tick(kb.now + KeyTranslator::TEXT_WAIT_MS);
    EXPECT_EQ(kb.take(), Codes{0x1E00});
    EXPECT_FALSE(kb.kt.due().has_value());

    // Text that comes late, after the next press, belongs to no press.
    kb.type(HID_A);
    kb.type(HID_Q, 0, "q");
    EXPECT_EQ(kb.take(), (Codes{0x1E00, 0x1071}));
}

TEST(KeyCodes, TextOfAnInputMethodGetsTheKeysThatCarryIt) {
    Keyboard kb;
    kb.kt.text("жQ", kb.now);
    EXPECT_EQ(kb.take(), (Codes{keys::for_char(0xA6), keys::for_char('Q')}));
    kb.kt.text("€", kb.now);  // nothing in the code page
    EXPECT_TRUE(kb.take().empty());
    // An on-screen keyboard's Latin letters with marks: their plain letters.
    kb.kt.text("Zoë", kb.now);
    EXPECT_EQ(kb.take(), (Codes{keys::for_char('Z'), keys::for_char('o'), keys::for_char('e')}));
}

// ß typed on a key of its own, and as an input method's text: one code
// either way, standing for both of its letters, as it was one press.
TEST(KeyCodes, ALetterKeptAsTwoIsOneCode) {
    Keyboard kb;
    kb.type(45, 0, "ß");  // the key right of 0 on a German keyboard
    kb.kt.text("æ", kb.now);
    const Codes got = kb.take();
    ASSERT_EQ(got.size(), 2u);
    const plat::Letters ss = plat::pair_letters(got[0]), ae = plat::pair_letters(got[1]);
    EXPECT_EQ(std::string(ss.chars, 2), "ss");
    EXPECT_EQ(std::string(ae.chars, 2), "ae");
    EXPECT_EQ(plat::pair_char(got[0]), U'ß');
    EXPECT_EQ(got[0] & 0xFF, 0) << "no character of its own, which a field would take alone";
}

// Alt held, decimal digits on the keypad, Alt let go.
Codes alt_number(const std::string& digits, int alt = hid::LAlt, bool numlock = true) {
    Keyboard kb;
    unsigned mods = (alt == hid::LAlt ? MOD_LALT : MOD_RALT) | (numlock ? MOD_NUM : 0u);
    kb.kt.key_down(alt, mods, false, kb.now);
    for (char d : digits) {
        int h = d == '0' ? hid::Kp0 : hid::Kp1 + (d - '1');
        const char text[2] = {d, 0};
        kb.type(h, mods, numlock ? text : nullptr);
        kb.release(h);
        EXPECT_TRUE(kb.take().empty()) << "digit " << d << " gave a code of its own";
    }
    kb.kt.tick(kb.now + 1000);
    kb.release(alt);
    return kb.take();
}

TEST(AltNumbers, TypeTheCharacterOfTheDecimalCode) {
    struct Case {
        const char* digits;
        Codes want;
    } cases[] = {
        {"242", {0x00F2}},  // the hidden key
        {"65", {0x0041}},
        {"065", {0x0041}},
        {"321", {0x0041}},  // 321 mod 256
        {"1", {0x0001}},
        {"0", {}},          // code 0 types nothing
        {"256", {}},
        {"", {}},           // Alt alone
    };
    for (const Case& c : cases) EXPECT_EQ(alt_number(c.digits), c.want) << c.digits;
    EXPECT_EQ(alt_number("242", hid::RAlt), Codes{0x00F2});
    EXPECT_EQ(alt_number("242", hid::LAlt, false), Codes{0x00F2});  // Num Lock off
}

TEST(AltNumbers, AnotherKeyAbandonsTheNumber) {
    Keyboard kb;
    kb.kt.key_down(hid::LAlt, MOD_LALT, false, kb.now);
    kb.type(hid::Kp1 + 1, MOD_LALT | MOD_NUM, "2");
    kb.type(HID_X, MOD_LALT, "x");
    kb.release(hid::LAlt);
    EXPECT_EQ(kb.take(), Codes{0x2D00});
}

TEST(FullScreenKeys, ToggleOncePerPressAndNeverReachTheGame) {
    Keyboard kb;
    using P = KeyTranslator::Press;
    EXPECT_EQ(kb.kt.key_down(hid::F11, 0, false, kb.now), P::ToggleFullScreen);
    EXPECT_EQ(kb.kt.key_down(hid::F11, 0, true, kb.now), P::Key);  // held: repeats do nothing
    kb.release(hid::F11);
    kb.kt.key_down(hid::LAlt, MOD_LALT, false, kb.now);
    EXPECT_EQ(kb.kt.key_down(hid::Enter, MOD_LALT, false, kb.now), P::ToggleFullScreen);
    EXPECT_EQ(kb.kt.key_down(hid::Enter, MOD_LALT, true, kb.now), P::Key);
    EXPECT_EQ(kb.kt.key_down(hid::KpEnter, MOD_RALT, false, kb.now), P::ToggleFullScreen);
    kb.release(hid::LAlt);
    EXPECT_TRUE(kb.take().empty());
    // Enter on its own is a key.
    EXPECT_EQ(kb.kt.key_down(hid::Enter, 0, false, kb.now), P::Key);
    EXPECT_EQ(kb.take(), Codes{named("enter")});
}

}  // namespace
