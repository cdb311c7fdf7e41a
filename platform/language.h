// The language the game speaks: Russian, as it was made, or English. Chosen
// once at start-up (app/main.cpp: --lang, else the player's settings, else
// Russian) and read by every room that shows or prints a text, the
// platform's own messages (a lock, a window, a file that cannot be written)
// among them; hence it lives at the bottom of the layers.
#pragma once

#include <string>

enum class Lang { Ru, En };

extern Lang LANG;

// The text of the language the game speaks, of two given.
template <class T>
const T& in_lang(const T& ru, const T& en) {
    return LANG == Lang::En ? en : ru;
}

// A message for the terminal (UTF-8) in the language the game speaks: the
// printf format of that language, filled with the arguments both share.
std::string lang_format(const char* ru, const char* en, ...)
    __attribute__((format(printf, 1, 3), format(printf, 2, 3)));
