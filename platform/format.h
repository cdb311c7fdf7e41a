// printf into a string, for the printing functions that each write their
// text somewhere of their own (the terminal, a text-mode file, a message).
#pragma once

#include <cstdarg>
#include <optional>
#include <string>

namespace plat {

// The text `format` makes of the arguments in `ap`; nothing when the format
// cannot be applied. `ap` is used up.
std::optional<std::string> vformat(const char* format, va_list ap);

}  // namespace plat
