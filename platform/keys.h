// Key codes as the keyboard service reports them (scan * 256 + character):
// the keys the input scripts name, and the physical key that types each
// code page 866 character (US layout for Latin, the Russian layout for Cyrillic).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace keys {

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
