// The language the game speaks: Russian, as it was made, or English. Chosen
// once at start-up (--lang, else the player's settings, else Russian) and
// read by every room that shows or prints a text.
#pragma once

#include <optional>
#include <string_view>

enum class Lang { Ru, En };

extern Lang LANG;

// The language a name ("ru", "en") stands for; nothing for any other text.
std::optional<Lang> lang_from_name(std::string_view name);
// The name of a language, as --lang and the settings file write it.
const char* lang_name(Lang lang);

// The text of the language the game speaks, of two given.
template <class T>
const T& in_lang(const T& ru, const T& en) {
    return LANG == Lang::En ? en : ru;
}
