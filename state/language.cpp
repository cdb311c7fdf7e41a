#include "state/language.h"

namespace {
// The names of the languages, as --lang and the settings file write them.
constexpr InLangs<const char*> NAMES = in_langs("ru", "en");
}  // namespace

std::optional<Lang> lang_from_name(std::string_view name) {
    for (std::size_t i = 0; i < LANGS; ++i)
        if (name == NAMES.each[i]) return static_cast<Lang>(i);
    return std::nullopt;
}

const char* lang_name(Lang lang) { return NAMES[lang]; }
