#include "platform/keys.h"

#include <array>
#include <cctype>
#include <string>

namespace keys {
namespace {

struct Named {
    const char* name;
    std::uint16_t code;
};

constexpr Named NAMED[] = {
    {"esc", ESC},     {"enter", ENTER}, {"space", SPACE}, {"backspace", BACKSPACE},
    {"tab", TAB},     {"up", UP},       {"down", DOWN},   {"left", LEFT},
    {"right", RIGHT}, {"pgup", PGUP},   {"pgdn", PGDN},   {"home", HOME},
    {"end", END},     {"f1", F1},       {"f2", F2},       {"f3", F3},
    {"f4", F4},       {"f5", F5},       {"f6", F6},       {"f7", F7},
    {"f8", F8},       {"f9", F9},       {"f10", F10},     {"f11", F11},
    {"f12", F12},
};

// The US layout by scan code: unshifted and shifted character of each key.
struct KeyChars {
    std::uint8_t scan;
    char plain, shifted;
};
constexpr KeyChars US[] = {
    {2, '1', '!'},  {3, '2', '@'},  {4, '3', '#'},  {5, '4', '$'},  {6, '5', '%'},
    {7, '6', '^'},  {8, '7', '&'},  {9, '8', '*'},  {10, '9', '('}, {11, '0', ')'},
    {12, '-', '_'}, {13, '=', '+'}, {16, 'q', 'Q'}, {17, 'w', 'W'}, {18, 'e', 'E'},
    {19, 'r', 'R'}, {20, 't', 'T'}, {21, 'y', 'Y'}, {22, 'u', 'U'}, {23, 'i', 'I'},
    {24, 'o', 'O'}, {25, 'p', 'P'}, {26, '[', '{'}, {27, ']', '}'}, {30, 'a', 'A'},
    {31, 's', 'S'}, {32, 'd', 'D'}, {33, 'f', 'F'}, {34, 'g', 'G'}, {35, 'h', 'H'},
    {36, 'j', 'J'}, {37, 'k', 'K'}, {38, 'l', 'L'}, {39, ';', ':'}, {40, '\'', '"'},
    {41, '`', '~'}, {43, '\\', '|'}, {44, 'z', 'Z'}, {45, 'x', 'X'}, {46, 'c', 'C'},
    {47, 'v', 'V'}, {48, 'b', 'B'}, {49, 'n', 'N'}, {50, 'm', 'M'}, {51, ',', '<'},
    {52, '.', '>'}, {53, '/', '?'}, {57, ' ', ' '},
};

// The Russian layout: the capital letters in code page 866 order (А..Я, then Ё)
// and the scan code of the key that carries each. Lower case shares the key.
constexpr std::uint8_t RUSSIAN[33] = {
    33, 51, 32, 22, 38, 20, 39, 25, 48, 16, 19, 37, 47, 21, 36, 34,  // А Б В Г Д Е Ж З И Й К Л М Н О П
    35, 46, 49, 18, 30, 26, 17, 45, 23, 24, 27, 31, 50, 40, 52, 44,  // Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я
    41,                                                              // Ё
};

std::array<std::uint8_t, 256> build_table() {
    std::array<std::uint8_t, 256> t{};
    for (const KeyChars& k : US) {
        t[static_cast<std::uint8_t>(k.plain)] = k.scan;
        t[static_cast<std::uint8_t>(k.shifted)] = k.scan;
    }
    for (int i = 0; i < 32; ++i) {
        std::uint8_t upper = static_cast<std::uint8_t>(0x80 + i);
        std::uint8_t lower = static_cast<std::uint8_t>(i < 16 ? 0xA0 + i : 0xE0 + (i - 16));
        t[upper] = RUSSIAN[i];
        t[lower] = RUSSIAN[i];
    }
    t[0xF0] = RUSSIAN[32];
    t[0xF1] = RUSSIAN[32];
    t[13] = 28;
    t[27] = 1;
    t[8] = 14;
    t[9] = 15;
    return t;
}

const std::array<std::uint8_t, 256>& table() {
    static const auto t = build_table();
    return t;
}

}  // namespace

std::optional<std::uint16_t> named(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& n : NAMED)
        if (lower == n.name) return n.code;
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0])))
        return for_char(static_cast<std::uint8_t>(lower[0]));
    return std::nullopt;
}

std::uint8_t scan_of_char(std::uint8_t c) { return table()[c]; }

std::uint16_t for_char(std::uint8_t c) {
    return static_cast<std::uint16_t>(scan_of_char(c) * 256 + c);
}

}  // namespace keys
