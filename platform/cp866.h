// Code page 866, the character set of every text of the game: ASCII below 128,
// the Cyrillic letters, box drawing and a few signs above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {

// The Unicode character of a code page 866 byte (bytes below 32 map to themselves).
char32_t to_unicode(std::uint8_t byte);
// The code page 866 byte of a Unicode character, or -1 when it has none.
int from_unicode(char32_t ch);

// Whole strings. from_utf8 replaces what has no code page 866 byte (and broken
// UTF-8) with '?' and clears *ok when it does so.
std::string to_utf8(std::string_view cp866_bytes);
std::string from_utf8(std::string_view utf8, bool* ok = nullptr);

// The UTF-8 bytes of one Unicode character.
std::string utf8_of(char32_t ch);
// Decodes one UTF-8 character at s[i], advancing i; U+FFFD for broken input.
char32_t next_utf8(std::string_view s, std::size_t& i);

// A string literal written in UTF-8 in the source and stored in code page 866,
// converted at compile time: `constexpr auto T = cp866::text("Выход");`
// Only ASCII and the Russian letters are accepted.
template <std::size_t N>
struct Text {
    char s[N]{};
    constexpr const char* c_str() const { return s; }
    constexpr operator const char*() const { return s; }
};

namespace detail {
constexpr int letter(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    if (c >= 0x410 && c <= 0x42F) return 0x80 + static_cast<int>(c - 0x410);
    if (c >= 0x430 && c <= 0x43F) return 0xA0 + static_cast<int>(c - 0x430);
    if (c >= 0x440 && c <= 0x44F) return 0xE0 + static_cast<int>(c - 0x440);
    if (c == 0x401) return 0xF0;
    if (c == 0x451) return 0xF1;
    throw "character without a code page 866 byte";
}

// The conversion itself, for other compile-time functions to call: clang 14
// refuses a consteval call on a parameter inside a consteval template.
template <std::size_t N>
constexpr Text<N> convert(const char (&utf8)[N]) {
    Text<N> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < N;) {
        auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        if (b < 0x80) { c = b; i += 1; }
        else if ((b & 0xE0) == 0xC0) {
            c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            i += 2;
        } else {
            throw "only ASCII and Cyrillic letters are stored";
        }
        out.s[o++] = static_cast<char>(detail::letter(c));
    }
    return out;
}
}  // namespace detail

template <std::size_t N>
consteval Text<N> text(const char (&utf8)[N]) {
    return detail::convert(utf8);
}

}  // namespace cp866
