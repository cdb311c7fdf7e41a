/*
 * Keeps the language setting and builds printf-style messages in it, sized to fit.
 */
#include "platform/language.h"

#include <cstdarg>
#include <cstdio>

Lang LANG = Lang::Ru;

std::string lang_format(const char* ru, const char* en, ...) {
    const char* format = LANG == Lang::En ? en : ru;
    va_list ap;
    va_start(ap, en);
    // The measuring pass uses up its list, so the real one needs another.
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, ap);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(ap);
    return out;
}
