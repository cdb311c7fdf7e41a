// Key codes as the keyboard service reports them (scan * 256 + character):
// the one table of the keys the game, the self-play driver and the tests
// name, the keys the input scripts name, and the physical key that types each
// code page 866 character (US layout for Latin, the Russian layout for Cyrillic).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Scan codes, the high byte of a key code: PC/XT codes by physical key
// position, which the game's commands compare (bioskey(0) / 256).
namespace scan {
inline constexpr int ESC = 1, BACKSPACE = 14, TAB = 15, ENTER = 28, SPACE = 57;
inline constexpr int Q = 16, Y = 21, A = 30, H = 35, X = 45, N = 49;
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                     F9 = 67, F10 = 68, F11 = 0x85, F12 = 0x86;
inline constexpr int HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80,
                     PGDN = 81;
}  // namespace scan

namespace keys {

// The full code of the key with scan code `scan` typing character `ch`.
constexpr std::uint16_t code(int scan, int ch) { return static_cast<std::uint16_t>(scan * 256 + ch); }

// Full key codes as a person gives them: keys that type a character carry it
// (letters their lower-case one), the others carry 0.
inline constexpr std::uint16_t ESC = code(scan::ESC, 27), BACKSPACE = code(scan::BACKSPACE, 8),
                               TAB = code(scan::TAB, 9), ENTER = code(scan::ENTER, 13),
                               SPACE = code(scan::SPACE, ' ');
inline constexpr std::uint16_t Q = code(scan::Q, 'q'), Y = code(scan::Y, 'y'), A = code(scan::A, 'a'),
                               H = code(scan::H, 'h'), X = code(scan::X, 'x'), N = code(scan::N, 'n');
inline constexpr std::uint16_t F1 = code(scan::F1, 0), F2 = code(scan::F2, 0), F3 = code(scan::F3, 0),
                               F4 = code(scan::F4, 0), F5 = code(scan::F5, 0), F6 = code(scan::F6, 0),
                               F7 = code(scan::F7, 0), F8 = code(scan::F8, 0), F9 = code(scan::F9, 0),
                               F10 = code(scan::F10, 0), F11 = code(scan::F11, 0),
                               F12 = code(scan::F12, 0);
inline constexpr std::uint16_t HOME = code(scan::HOME, 0), UP = code(scan::UP, 0),
                               PGUP = code(scan::PGUP, 0), LEFT = code(scan::LEFT, 0),
                               RIGHT = code(scan::RIGHT, 0), END = code(scan::END, 0),
                               DOWN = code(scan::DOWN, 0), PGDN = code(scan::PGDN, 0);
// Alt + 242 on the numeric keypad: scan code 0, character 0xF2.
inline constexpr std::uint16_t ALT_242 = code(0, 0xF2);

// The code of a named key: Esc, F1..F12, Up, Down, Left, Right, PgUp, PgDn,
// Home, End, Enter, Space, Backspace, Tab, or one Latin letter or digit (its
// lower-case character). Names are case-insensitive.
std::optional<std::uint16_t> named(std::string_view name);

// The code a person produces typing the code page 866 character c with the
// matching layout: the scan code of the key that carries it, and c. Characters
// on no key get scan code 0.
std::uint16_t for_char(std::uint8_t c);

// The scan code of the key that carries c, or 0.
std::uint8_t scan_of_char(std::uint8_t c);

}  // namespace keys
