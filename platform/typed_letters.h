// Typed characters as the game keeps them. Its texts are code page 866,
// which holds the Latin letters only without marks: a letter with a mark
// (é, ü, å, ñ) and the Latin letters of other alphabets (ø, ł, đ) are kept
// as their plain letter, and a few (ß, æ, œ, þ, ĳ) as two plain letters,
// so that "José Müller" is kept as "Jose Muller" rather than losing
// letters without a word. Any other character the code page lacks has no
// form here and is refused where it is typed.
#pragma once

#include <cstdint>

namespace plat {

// At most two code page 866 characters.
struct Letters {
    int count = 0;  // 0: the character has no form in the game's texts
    char chars[2] = {};
};

// The character itself where code page 866 has it, else its plain letters.
Letters plain_letters(char32_t ch);

// A character kept as two letters travels as one key code of its own, scan
// code PAIR_SCAN + its number and character 0, so that a field takes both
// letters or neither and any other wait sees one key, as it was one press.
// No key of the keyboard has a scan code this high.
inline constexpr int PAIR_SCAN = 0xC0;

// The key code of a character typed on the key with scan code `scan`: the
// character or its one plain letter with that scan code (with 0, the scan
// code of the key that carries the letter), a pair as above, and for a
// character without a form the key's scan code alone (0 when no key).
std::uint16_t typed_code(char32_t ch, int scan);

// The two letters of a pair's code (count 0 for any other code), and the
// character it was typed as (0 for any other code).
Letters pair_letters(std::uint16_t code);
char32_t pair_char(std::uint16_t code);

}  // namespace plat
