#include "platform/key_translator.h"

#include <array>

#include "platform/cp866.h"
#include "platform/typed_letters.h"

namespace plat {
namespace {

constexpr int HID_KEYS = 232;

struct HidScan {
    int hid, scan;
};

// By physical position; the keypad and the grey cursor block share the
// codes of the old keyboard, F11 and F12 have the extended ones.
constexpr HidScan HID_TO_XT[] = {
    // Letters A..Z.
    {4, 30}, {5, 48}, {6, 46}, {7, 32}, {8, 18}, {9, 33}, {10, 34}, {11, 35}, {12, 23},
    {13, 36}, {14, 37}, {15, 38}, {16, 50}, {17, 49}, {18, 24}, {19, 25}, {20, 16},
    {21, 19}, {22, 31}, {23, 20}, {24, 22}, {25, 47}, {26, 17}, {27, 45}, {28, 21}, {29, 44},
    // Digits 1..9, 0.
    {30, 2}, {31, 3}, {32, 4}, {33, 5}, {34, 6}, {35, 7}, {36, 8}, {37, 9}, {38, 10}, {39, 11},
    // Enter, Esc, Backspace, Tab, Space, - = [ ] \, the ISO key left of Enter, ; ' ` , . /
    {40, 28}, {41, 1}, {42, 14}, {43, 15}, {44, 57}, {45, 12}, {46, 13}, {47, 26}, {48, 27},
    {49, 43}, {50, 43}, {51, 39}, {52, 40}, {53, 41}, {54, 51}, {55, 52}, {56, 53},
    // F1..F12.
    {58, 59}, {59, 60}, {60, 61}, {61, 62}, {62, 63}, {63, 64}, {64, 65}, {65, 66},
    {66, 67}, {67, 68}, {68, 0x85}, {69, 0x86},
    // Insert, Home, PgUp, Delete, End, PgDn, Right, Left, Down, Up.
    {73, 82}, {74, 71}, {75, 73}, {76, 83}, {77, 79}, {78, 81}, {79, 77}, {80, 75}, {81, 80}, {82, 72},
    // Keypad / * - + Enter, 1..9, 0, .
    {84, 53}, {85, 55}, {86, 74}, {87, 78}, {88, 28}, {89, 79}, {90, 80}, {91, 81}, {92, 75},
    {93, 76}, {94, 77}, {95, 71}, {96, 72}, {97, 73}, {98, 82}, {99, 83},
    // The ISO key left of Z.
    {100, 86},
};

constexpr std::array<std::uint8_t, HID_KEYS> build_scans() {
    std::array<std::uint8_t, HID_KEYS> t{};
    for (const HidScan& k : HID_TO_XT) t[static_cast<std::size_t>(k.hid)] = static_cast<std::uint8_t>(k.scan);
    return t;
}
constexpr auto SCANS = build_scans();

bool is_keypad_digit(int hid) { return hid >= hid::Kp1 && hid <= hid::Kp0; }
int keypad_digit(int hid) { return hid == hid::Kp0 ? 0 : hid - hid::Kp1 + 1; }

// Keys that type a character (the keypad's digits and point only with Num Lock).
bool types_text(int hid, unsigned mods) {
    if ((hid >= 4 && hid <= 39) || (hid >= 44 && hid <= 56) || hid == 100) return true;
    if (hid >= 84 && hid <= 87) return true;  // keypad / * - +
    if ((is_keypad_digit(hid) || hid == 99) && (mods & MOD_NUM)) return true;
    return false;
}

// The character of the keys that have a fixed one.
int fixed_char(int hid) {
    switch (hid) {
        case 40: case 88: return 13;  // Enter
        case 41: return 27;           // Esc
        case 42: return 8;            // Backspace
        case 43: return 9;            // Tab
        default: return 0;
    }
}

}  // namespace

int xt_scan(int hid) {
    if (hid < 0 || hid >= HID_KEYS) return 0;
    return SCANS[static_cast<std::size_t>(hid)];
}

void KeyTranslator::emit(int scan, int ch) {
    out_.push_back(static_cast<std::uint16_t>(((scan & 255) << 8) | (ch & 255)));
}

void KeyTranslator::settle() {
    if (waiting_.active && waiting_.wants_text) emit(waiting_.scan, 0);
    waiting_ = Waiting{};
}

KeyTranslator::Press KeyTranslator::key_down(int hid, unsigned mods, bool repeat, std::int64_t now_ms) {
    const bool alt = mods & (MOD_LALT | MOD_RALT);
    if (hid == hid::F11 || (alt && (hid == hid::Enter || hid == hid::KpEnter))) {
        if (repeat) return Press::Key;
        settle();
        alt_number_ = 0;
        alt_digits_ = false;
        return Press::ToggleFullScreen;
    }
    if (hid == hid::LAlt || hid == hid::RAlt) {
        if (!repeat) {
            alt_number_ = 0;
            alt_digits_ = false;
        }
        return Press::Key;
    }
    int scan = xt_scan(hid);
    if (scan == 0) return Press::Key;
    settle();
    if (alt && is_keypad_digit(hid)) {
        // A digit of an Alt number: no code of its own, and the digit it may
        // type is swallowed.
        if (!repeat) {
            alt_number_ = (alt_number_ * 10 + keypad_digit(hid)) % 256;
            alt_digits_ = true;
        }
        waiting_ = {true, false, scan, now_ms + TEXT_WAIT_MS};
        return Press::Key;
    }
    alt_number_ = 0;
    alt_digits_ = false;
    const bool combination = mods & (MOD_CTRL | MOD_LALT);
    if (types_text(hid, mods)) {
        if (combination) {
            emit(scan, 0);
            waiting_ = {true, false, scan, now_ms + TEXT_WAIT_MS};
        } else {
            waiting_ = {true, true, scan, now_ms + TEXT_WAIT_MS};
        }
        return Press::Key;
    }
    emit(scan, (mods & (MOD_CTRL | MOD_LALT | MOD_RALT)) ? 0 : fixed_char(hid));
    return Press::Key;
}

void KeyTranslator::key_up(int hid, std::int64_t) {
    if (hid != hid::LAlt && hid != hid::RAlt) return;
    settle();
    if (alt_digits_ && alt_number_ != 0) emit(0, alt_number_);
    alt_number_ = 0;
    alt_digits_ = false;
}

void KeyTranslator::text(std::string_view utf8, std::int64_t) {
    std::size_t i = 0;
    if (waiting_.active) {
        Waiting w = waiting_;
        waiting_ = Waiting{};
        if (!w.wants_text) return;
        // A character kept as its plain letters (typed_letters.h); one
        // without a form still leaves the key's scan code.
        if (i < utf8.size()) out_.push_back(typed_code(cp866::next_utf8(utf8, i), w.scan));
    }
    // Text with no press of its own (an input method's, an on-screen
    // keyboard's): each character gets the key that carries it, and one
    // without a form gives nothing.
    while (i < utf8.size()) {
        const std::uint16_t code = typed_code(cp866::next_utf8(utf8, i), 0);
        if (code != 0) out_.push_back(code);
    }
}

void KeyTranslator::tick(std::int64_t now_ms) {
    if (waiting_.active && now_ms >= waiting_.until) settle();
}

std::optional<std::int64_t> KeyTranslator::due() const {
    if (!waiting_.active) return std::nullopt;
    return waiting_.until;
}

void KeyTranslator::reset() {
    waiting_ = Waiting{};
    alt_number_ = 0;
    alt_digits_ = false;
}

std::vector<std::uint16_t> KeyTranslator::take() {
    std::vector<std::uint16_t> r;
    r.swap(out_);
    return r;
}

}  // namespace plat
