/*
 * Converts text between code page 866 and UTF-8, with a Unicode code point as the middle step in
 * both directions. ASCII and the letters from А to п are mapped by arithmetic, the upper 80 bytes
 * through one table that is indexed one way and searched the other. Input that cannot be converted
 * becomes '?' on the way to code page 866.
 */
#include "platform/cp866.h"

#include <array>

namespace cp866 {
namespace {

// Bytes 0xB0..0xFF: box drawing, then р..я, then Ё ё Є є Ї ї Ў ў and signs.
constexpr char32_t HIGH[80] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A,
    0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7,
    0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

}  // namespace

char32_t to_unicode(std::uint8_t b) {
    if (b < 0x80) return b;
    if (b < 0xA0) return 0x410 + (b - 0x80);
    if (b < 0xB0) return 0x430 + (b - 0xA0);
    return HIGH[b - 0xB0];
}

// The second letter range stops at п because the code page puts box drawing between п and р. So р
// (0x440) is found by the search, at index 48, giving 0xB0 + 48 = 0xE0.
int from_unicode(char32_t ch) {
    if (ch < 0x80) return static_cast<int>(ch);
    if (ch >= 0x410 && ch <= 0x42F) return 0x80 + static_cast<int>(ch - 0x410);
    if (ch >= 0x430 && ch <= 0x43F) return 0xA0 + static_cast<int>(ch - 0x430);
    for (int i = 0; i < 80; ++i)
        if (HIGH[i] == ch) return 0xB0 + i;
    return -1;
}

std::string utf8_of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        // Ж (0x416) becomes 0xD0 0x96: the top five bits, then the low six.
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) out += utf8_of(to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

// Needs i < s.size() on entry and moves i by at least one byte, which is what ends the loop in
// from_utf8.
char32_t next_utf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // A stray continuation byte or a sequence cut off by the end of the string costs one byte.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes.
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Stops on the offending byte so that it is decoded next: 0xD0 0x41 gives U+FFFD, then
            // 'A'.
            i += k;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return c;
}

std::string from_utf8(std::string_view utf8, bool* ok) {
    std::string out;
    if (ok) *ok = true;
    for (std::size_t i = 0; i < utf8.size();) {
        int b = from_unicode(next_utf8(utf8, i));
        if (b < 0) {
            // A '?' already in the input leaves *ok true.
            b = '?';
            if (ok) *ok = false;
        }
        out += static_cast<char>(b);
    }
    return out;
}

}  // namespace cp866
