// From the key events of a real keyboard (the window's, the page's) to the
// keyboard service's key codes (scan code * 256 + character). Keys are named
// by their USB HID usage on the keyboard page, the numbering both the window
// system's scancodes and the page's key codes map onto; the scan code follows
// the physical key, the character the text the layout typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace plat {

// The PC/XT scan code of the key with USB HID usage `hid`, or 0 for keys the
// keyboard service does not report (modifiers, locks and the like).
int xt_scan(int hid);

// Modifier keys held with a key press.
enum Mod : unsigned {
    MOD_SHIFT = 1,
    MOD_CTRL = 2,
    MOD_LALT = 4,
    MOD_RALT = 8,  // also AltGr, which types characters of its own on many layouts
    MOD_NUM = 16,  // Num Lock on: the keypad types digits
};

// USB HID usages this file and its callers name.
namespace hid {
inline constexpr int Enter = 40, F11 = 68, KpEnter = 88, Kp1 = 89, Kp0 = 98, LAlt = 226, RAlt = 230;
}

// Turns key presses and the text that goes with them into key codes. A press
// of a key that types arrives first, its text right after; the two make one
// code. A press that no text follows within TEXT_WAIT_MS gets character 0.
class KeyTranslator {
public:
    static constexpr std::int64_t TEXT_WAIT_MS = 50;

    enum class Press { Key, ToggleFullScreen };

    // Alt+Enter and F11 toggle full screen (once per press, not on repeat):
    // they, and their repeats, give no code.
    Press key_down(int hid, unsigned mods, bool repeat, std::int64_t now_ms);
    void key_up(int hid, std::int64_t now_ms);
    void text(std::string_view utf8, std::int64_t now_ms);
    // Gives up waiting for the text of a press once its time is over.
    void tick(std::int64_t now_ms);
    // When tick() must be called next (a press waits for its text).
    std::optional<std::int64_t> due() const;
    // Forgets a half-typed Alt number and a press waiting for its text (the
    // window lost the keyboard).
    void reset();

    // The codes made since the last call, in order.
    std::vector<std::uint16_t> take();

private:
    void emit(int scan, int ch);
    void settle();  // the waiting press goes without text

    struct Waiting {
        bool active = false;
        bool wants_text = false;  // false: its text is swallowed (Ctrl/Alt combinations)
        int scan = 0;
        std::int64_t until = 0;
    };
    Waiting waiting_;
    int alt_number_ = 0;
    bool alt_digits_ = false;
    std::vector<std::uint16_t> out_;
};

}  // namespace plat
