// The one-line editor of the sign-in screen, for the name and the passwords.
#pragma once

#include <cstddef>
#include <string>

#include "state/globals.h"

// Edits a field of `length` characters whose first character is centred at
// (8 * column - 4, 14 * row - 9), each next one 8 pixels to the right. Returns
// exactly `length` characters, the text typed padded with spaces, or an empty
// string when the user cancels (Esc or the right button). A password field
// shows an asterisk for every character typed.
// Fields of up to 40 characters.
std::string InputStr(i16 column, i16 row, i16 length, bool password = false);

// The password field: its 10 characters, padded with spaces, go straight into
// `out`, never into a copy of their own; false when the user cancels. The
// caller wipes `out` (WipedChars) as soon as the password is hashed.
inline constexpr int PASSWORD_FIELD = 10;
bool input_password(i16 column, i16 row, char out[PASSWORD_FIELD]);

// Overwrites n bytes with zeros in a way the compiler keeps.
void wipe_secret(void* p, std::size_t n);

// Characters wiped when they go out of scope, however the scope is left (a
// window closed, the program ended from inside a wait).
template <std::size_t N>
struct WipedChars {
    char chars[N + 1] = {};
    WipedChars() = default;
    WipedChars(const WipedChars&) = delete;
    WipedChars& operator=(const WipedChars&) = delete;
    ~WipedChars() { wipe_secret(chars, sizeof chars); }
};
