// The one-line editor of the sign-in screen, for the name and the passwords.
#pragma once

#include <string>

#include "app/globals.h"

// Edits a field of `length` characters whose first character is centred at
// (8 * column - 4, 14 * row - 9), each next one 8 pixels to the right. Returns
// exactly `length` characters, the text typed padded with spaces, or an empty
// string when the user cancels (Esc or the right button). A password field
// shows an asterisk for every character typed.
std::string InputStr(i16 column, i16 row, i16 length, bool password = false);
