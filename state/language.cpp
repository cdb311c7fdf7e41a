#include "state/language.h"

std::optional<Lang> lang_from_name(std::string_view name) {
    if (name == "ru") return Lang::Ru;
    if (name == "en") return Lang::En;
    return std::nullopt;
}

const char* lang_name(Lang lang) { return lang == Lang::En ? "en" : "ru"; }
