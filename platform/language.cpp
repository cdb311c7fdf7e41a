/*
 * Holds the language that selects each text's form, and does the printf formatting behind
 * lang_format.
 */
#include "platform/language.h"

#include <cerrno>
#include <cstdarg>

#include "platform/format.h"

Lang LANG = Lang::Ru;

namespace lang_detail {

std::string format_string(const char* format, ...) {
    const int saved = errno;
    va_list ap;
    va_start(ap, format);
    // Failed formatting gives an empty message.
    std::string out = plat::vformat(format, ap).value_or("");
    va_end(ap);
    errno = saved;
    return out;
}

}  // namespace lang_detail
