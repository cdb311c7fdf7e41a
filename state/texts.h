// The program's own texts, stored scrambled with the keys of CODE1 and made
// readable by Code: T4..T10 once at start-up, the others in a private copy
// each time they are shown. Each has a Russian form, the game's own, and an
// English one of its own length (the names with _EN); the game shows the one
// of the language it speaks (state/language.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "state/language.h"
#include "platform/cp866.h"

// Makes a stored text readable in place (applied twice it garbles it).
void Code(char* text);

// A private readable copy of a stored text: the stored one stays scrambled.
template <std::size_t N>
std::array<char, N> readable(const char (&stored)[N]) {
    std::array<char, N> s;
    std::memcpy(s.data(), stored, N);
    Code(s.data());
    return s;
}

extern char T4[7];    // caption under the trump sign
extern char T5[8];    // the human's turn
extern char T6[8];    // the computer's turn
extern char T7[12];   // the human takes the trick
extern char T8[11];   // the computer takes the trick
extern char T9[12];   // caption above the rating
extern char T10[19];  // the exit question

extern char T4_EN[6];
extern char T5_EN[10];
extern char T6_EN[8];
extern char T7_EN[11];
extern char T8_EN[9];
extern char T9_EN[12];
extern char T10_EN[20];

// The labels T4..T10 of a language, in turn: the start-up makes the chosen
// language's readable in place; the other stays as stored.
std::array<char*, 7> stored_labels(Lang lang);
// The label of the language the game speaks, of its two forms (T5, T5_EN).
inline const char* label_in_lang(const char* ru, const char* en) { return in_lang(ru, en); }

extern const char TITLE_SIGNIN[12];  // the program's title on the sign-in screen
extern const char TITLE_TOPTEN[12];  // the same title, heading the top ten
extern const char CLOSING[21];       // the closing line at shutdown
extern const char INTRO_TITLE[10];   // the title screen's title
extern const char INTRO_TOP[37];     // the title screen's top line
extern const char INTRO_BOTTOM[11];  // the title screen's bottom line

extern const char TITLE_SIGNIN_EN[14];
extern const char TITLE_TOPTEN_EN[14];
extern const char CLOSING_EN[21];
extern const char INTRO_TITLE_EN[9];
extern const char INTRO_TOP_EN[46];
extern const char INTRO_BOTTOM_EN[11];

// A private readable copy of the stored text of the language the game
// speaks, of its two forms (INTRO_TOP, INTRO_TOP_EN).
template <std::size_t N, std::size_t M>
std::string readable_in_lang(const char (&ru)[N], const char (&en)[M]) {
    if (LANG == Lang::En) return readable(en).data();
    return readable(ru).data();
}

// A text of a screen in both languages, written once in the room that shows
// it: `inline constexpr auto PROMPT = words("Кто Вы ?", "Who are you?");`,
// both converted to code page 866 at compile time. It reads as the one of
// the language the game speaks; `pair()` gives both, for the checks of fit.
struct TextPair {
    const char* ru;
    const char* en;
};

template <std::size_t N, std::size_t M>
struct Words {
    cp866::Text<N> ru;
    cp866::Text<M> en;
    const char* c_str() const {
        const char *r = ru.s, *e = en.s;
        return in_lang(r, e);
    }
    operator const char*() const { return c_str(); }
    constexpr TextPair pair() const { return {ru.s, en.s}; }
};

template <std::size_t N, std::size_t M>
consteval Words<N, M> words(const char (&ru)[N], const char (&en)[M]) {
    return {cp866::detail::convert(ru), cp866::detail::convert(en)};
}
