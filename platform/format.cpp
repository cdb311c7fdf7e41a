/*
 * Formats in two passes, the first only measuring, on a copy because vsnprintf uses up its
 * argument list.
 */
#include "platform/format.h"

#include <cstdio>

namespace plat {

std::optional<std::string> vformat(const char* format, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return std::nullopt;
    // Room for the terminating zero vsnprintf writes, cut off below: "abc" takes 4 bytes, then 3.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, ap);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace plat
