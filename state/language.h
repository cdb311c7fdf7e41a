// The language the game speaks: Russian, as it was made, or English. Chosen
// once at start-up (--lang, else the player's settings, else Russian) and
// read by every room that shows or prints a text. The language itself,
// LANG and the way a text is written in every language, are in
// platform/language.h; here are their names.
#pragma once

#include <optional>
#include <string_view>

#include "platform/language.h"

// The language a name ("ru", "en") stands for; nothing for any other text.
std::optional<Lang> lang_from_name(std::string_view name);
// The name of a language, as --lang and the settings file write it.
const char* lang_name(Lang lang);
