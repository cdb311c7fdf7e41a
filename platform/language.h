// The language the game speaks: Russian, as it was made, or English. Chosen
// once at start-up (app/main.cpp: --lang, else the player's settings, else
// Russian) and read by every room that shows or prints a text, the
// platform's own messages (a lock, a window, a file that cannot be written)
// among them; hence it lives at the bottom of the layers.
//
// Every text of the game is written once, with a form for each language in
// the order of Lang, through the one table below (InLangs): `in_lang` for a
// plain value, `lang_format` for a message with values in it, `words`
// (state/texts.h) for a text drawn on the screen. Each of them takes exactly
// one form per language, so a language added to Lang makes every text that
// lacks its form fail to compile, at the text itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>

// End is one past the last language: a new language goes before it.
enum class Lang { Ru, En, End };
inline constexpr std::size_t LANGS = static_cast<std::size_t>(Lang::End);

extern Lang LANG;

// A value for each language, indexed by Lang.
template <class T>
struct InLangs {
    std::array<T, LANGS> each;
    constexpr const T& operator[](Lang lang) const { return each[static_cast<std::size_t>(lang)]; }
    constexpr T& operator[](Lang lang) { return each[static_cast<std::size_t>(lang)]; }
    // The one of the language the game speaks.
    const T& here() const { return (*this)[LANG]; }
};

// Exactly one form for each language.
template <class... Forms>
concept one_per_lang = sizeof...(Forms) == LANGS;

// The table of a text's forms, the first one's type for all.
template <class T, class... More>
    requires one_per_lang<T, More...>
constexpr InLangs<T> in_langs(T first, More... more) {
    return {{first, static_cast<T>(more)...}};
}

// The form of the language the game speaks.
template <class T, class... More>
    requires one_per_lang<T, More...>
T in_lang(T first, More... more) {
    return in_langs<T>(first, more...).here();
}

namespace lang_detail {

// The conversions a printf format may take for an argument of type A,
// separated by spaces: the messages use %s, %d, %u, %lu, %zu and %c, with
// flags and a width.
template <class A>
consteval const char* conversions_of() {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) return "s";
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, short> || std::is_same_v<T, char> ||
                       std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> ||
                       std::is_same_v<T, unsigned short> || std::is_same_v<T, bool>)
        return "d i c";
    else if constexpr (std::is_same_v<T, unsigned>) return "u x";
    else if constexpr (std::is_same_v<T, std::size_t> && std::is_same_v<T, unsigned long>) return "zu lu";
    else if constexpr (std::is_same_v<T, std::size_t>) return "zu";
    else if constexpr (std::is_same_v<T, unsigned long>) return "lu";
    else if constexpr (std::is_same_v<T, long>) return "ld";
    else return "";  // a type no message prints
}

// Whether the n characters of `conv` (as "lu") are one of the words of `allowed`.
consteval bool allows(const char* allowed, const char* conv, std::size_t n) {
    for (const char* a = allowed; *a;) {
        std::size_t k = 0;
        while (a[k] && a[k] != ' ') ++k;
        bool same = k == n;
        for (std::size_t i = 0; same && i < n; ++i) same = a[i] == conv[i];
        if (same) return true;
        a += k;
        while (*a == ' ') ++a;
    }
    return false;
}

// Checks a printf format against the arguments it is given: a failure is a
// throw, which stops the compilation at the message that is wrong.
template <class... A>
consteval void check_format(const char* f) {
    const char* const wanted[] = {conversions_of<A>()..., nullptr};
    std::size_t next = 0;
    for (std::size_t i = 0; f[i]; ++i) {
        if (f[i] != '%') continue;
        ++i;
        if (f[i] == '%') continue;
        while (f[i] == '-' || f[i] == '+' || f[i] == ' ' || f[i] == '0' || f[i] == '#') ++i;
        while (f[i] >= '0' && f[i] <= '9') ++i;
        const std::size_t start = i;
        while (f[i] == 'l' || f[i] == 'z' || f[i] == 'h') ++i;
        if (!f[i]) throw "a message's format ends inside a conversion";
        if (next == sizeof...(A)) throw "a message's format has more conversions than values";
        if (!allows(wanted[next++], f + start, i - start + 1))
            throw "a message's format does not match the type of its value";
    }
    if (next != sizeof...(A)) throw "a message's format has fewer conversions than values";
}

// One language's printf format of a message, checked against the message's
// values as the message is compiled (I: the language's place in Lang).
template <std::size_t I, class... A>
struct Format {
    const char* text;
    template <std::size_t N>
    consteval Format(const char (&f)[N]) : text(f) {
        check_format<A...>(f);
    }
};

// printf into a string, errno kept: a message is often made before the
// system's reason for a failure is read.
std::string format_string(const char* format, ...) __attribute__((format(printf, 1, 2)));

template <class Indices>
struct LangFormat;

template <std::size_t... I>
struct LangFormat<std::index_sequence<I...>> {
    template <class... A>
    std::string operator()(std::type_identity_t<Format<I, A...>>... formats, A... args) const {
        const InLangs<const char*> table{{formats.text...}};
        return format_string(table.here(), args...);
    }
};

}  // namespace lang_detail

// A message for the terminal (UTF-8) in the language the game speaks:
// `lang_format("не удалось открыть %s", "cannot open %s", name)`, the printf
// format of each language, then the values they share.
inline constexpr lang_detail::LangFormat<std::make_index_sequence<LANGS>> lang_format{};
