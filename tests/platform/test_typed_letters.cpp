// Typed characters as the game keeps them: the code page's own as they are,
// Latin letters with marks and of other alphabets as their plain letters,
// the rest without a form.
#include "platform/typed_letters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp866.h"
#include "platform/key_translator.h"

namespace {

std::string kept(char32_t ch) {
    const plat::Letters l = plat::plain_letters(ch);
    return cp866::to_utf8(std::string(l.chars, static_cast<std::size_t>(l.count)));
}

TEST(TypedLetters, AreKeptAsTheirPlainLetters) {
    const struct {
        char32_t ch;
        const char* kept;  // UTF-8; "" for no form
    } cases[] = {
        {U'é', "e"}, {U'ü', "u"}, {U'Ü', "U"}, {U'ë', "e"}, {U'å', "a"}, {U'ñ', "n"}, {U'ç', "c"},
        {U'ø', "o"}, {U'Ø', "O"}, {U'ł', "l"}, {U'đ', "d"}, {U'ı', "i"},   // no decomposition
        {U'ß', "ss"}, {U'æ', "ae"}, {U'Œ', "OE"}, {U'þ', "th"}, {U'ǆ', "dz"},  // two letters
        {U'Ș', "S"}, {U'ế', "e"},                                        // Romanian, Vietnamese
        {U'a', "a"}, {U'Ж', "Ж"}, {U'Ё', "Ё"}, {U'№', "№"},            // the code page's own
        {U'Ω', ""}, {U'€', ""}, {U'×', ""}, {U'日', ""},                  // no form
    };
    for (const auto& c : cases) EXPECT_EQ(kept(c.ch), c.kept) << "U+" << std::hex << static_cast<unsigned>(c.ch);
}

// Every two-letter code stands for one character and gives back its
// letters, and none of them is a code a key of the keyboard gives.
TEST(TypedLetters, EachPairHasACodeOfItsOwnNoKeyGives) {
    int highest_key = 0;
    for (int hid = 0; hid < 256; ++hid) highest_key = std::max(highest_key, plat::xt_scan(hid));
    EXPECT_LT(highest_key, plat::PAIR_SCAN);

    std::set<std::uint16_t> codes;
    for (char32_t ch = 0xC0; ch < 0x1F00; ++ch) {
        const plat::Letters l = plat::plain_letters(ch);
        if (l.count != 2) continue;
        const std::uint16_t code = plat::typed_code(ch, 0);
        EXPECT_TRUE(codes.insert(code).second) << "U+" << std::hex << static_cast<unsigned>(ch);
        EXPECT_EQ(plat::pair_char(code), ch);
        const plat::Letters back = plat::pair_letters(code);
        EXPECT_EQ(std::string(back.chars, 2), std::string(l.chars, 2));
    }
    EXPECT_GE(codes.size(), 10u);
    EXPECT_EQ(plat::pair_letters(0x1E61).count, 0) << "an ordinary key";
}

}  // namespace
