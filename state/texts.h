// The program's own texts, stored scrambled with the keys of CODE1 and made
// readable by Code: T4..T10 once at start-up, the others in a private copy
// each time they are shown. Each has a Russian form, the game's own, and an
// English one of its own length (the names with _EN); the game shows the one
// of the language it speaks, chosen with in_lang (platform/language.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "state/language.h"
#include "platform/cp866.h"

// Makes a stored text readable in place (applied twice it garbles it).
void Code(char* text);

// A private readable copy of a stored text: the stored one stays scrambled.
std::string readable_text(const char* stored);

// The scrambled bytes of a stored text, made as the program is compiled.
template <std::size_t N>
struct StoredBytes {
    char s[N];
};

extern char (&T4)[7];    // caption under the trump sign
extern char (&T5)[8];    // the human's turn
extern char (&T6)[8];    // the computer's turn
extern char (&T7)[12];   // the human takes the trick
extern char (&T8)[11];   // the computer takes the trick
extern char (&T9)[12];   // caption above the rating
extern char (&T10)[19];  // the exit question

extern char (&T4_EN)[6];
extern char (&T5_EN)[10];
extern char (&T6_EN)[8];
extern char (&T7_EN)[11];
extern char (&T8_EN)[9];
extern char (&T9_EN)[12];
extern char (&T10_EN)[20];

// The labels T4..T10 of a language, in turn: the start-up makes the chosen
// language's readable in place; the others stay as stored.
std::array<char*, 7> stored_labels(Lang lang);

extern const char (&TITLE_SIGNIN)[12];  // the program's title on the sign-in screen
extern const char (&TITLE_TOPTEN)[12];  // the same title, heading the top ten
extern const char (&CLOSING)[21];       // the closing line at shutdown
extern const char (&INTRO_TITLE)[10];   // the title screen's title
extern const char (&INTRO_TOP)[37];     // the title screen's top line
extern const char (&INTRO_BOTTOM)[11];  // the title screen's bottom line

extern const char (&TITLE_SIGNIN_EN)[14];
extern const char (&TITLE_TOPTEN_EN)[14];
extern const char (&CLOSING_EN)[21];
extern const char (&INTRO_TITLE_EN)[9];
extern const char (&INTRO_TOP_EN)[46];
extern const char (&INTRO_BOTTOM_EN)[11];

// A text of a screen in every language, written once in the room that shows
// it: `inline constexpr auto PROMPT = words("Кто Вы ?", "Who are you?");`,
// each form converted to code page 866 at compile time. It reads as the one
// of the language the game speaks; `forms()` gives them all, for the checks
// of fit.
using TextForms = InLangs<const char*>;

template <std::size_t N>
struct Words {
    std::array<cp866::Text<N>, LANGS> each;
    const char* c_str() const { return each[static_cast<std::size_t>(LANG)].s; }
    operator const char*() const { return c_str(); }
    constexpr TextForms forms() const {
        TextForms all{};
        for (std::size_t i = 0; i < LANGS; ++i) all.each[i] = each[i].s;
        return all;
    }
};

namespace texts_detail {
template <std::size_t M, std::size_t N>
constexpr cp866::Text<M> widened(const char (&utf8)[N]) {
    const cp866::Text<N> t = cp866::detail::convert(utf8);
    cp866::Text<M> out{};
    for (std::size_t i = 0; i < N; ++i) out.s[i] = t.s[i];
    return out;
}
}  // namespace texts_detail

template <std::size_t... N>
    requires one_per_lang<char[N]...>
consteval auto words(const char (&... forms)[N]) {
    constexpr std::size_t M = std::max({N...});
    return Words<M>{{texts_detail::widened<M>(forms)...}};
}
