// The program's stored texts: scrambled with CODE1, made readable by Code.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "state/globals.h"
#include "state/language.h"
#include "state/texts.h"
#include "platform/cp866.h"
#include "tests/support/in_language.h"

namespace {

// The labels T4..T10 are made readable in place by the start-up; these copies
// keep their stored form as the program starts, whatever the tests run first.
const std::string STORED_T4 = T4, STORED_T5 = T5, STORED_T6 = T6, STORED_T7 = T7,
                  STORED_T8 = T8, STORED_T9 = T9, STORED_T10 = T10;
const std::string STORED_T4_EN = T4_EN, STORED_T5_EN = T5_EN, STORED_T6_EN = T6_EN,
                  STORED_T7_EN = T7_EN, STORED_T8_EN = T8_EN, STORED_T9_EN = T9_EN,
                  STORED_T10_EN = T10_EN;

struct StoredText {
    const char* name;
    std::string stored;
    std::size_t array_size;
    std::size_t length;
    const char* wording;  // UTF-8
};

const StoredText TEXTS[] = {
    {"T4", STORED_T4, sizeof T4, 6, "Козырь"},
    {"T5", STORED_T5, sizeof T5, 7, "Ваш ход"},
    {"T6", STORED_T6, sizeof T6, 7, "Мой ход"},
    {"T7", STORED_T7, sizeof T7, 11, "Ваша взятка"},
    {"T8", STORED_T8, sizeof T8, 10, "Моя взятка"},
    {"T9", STORED_T9, sizeof T9, 11, "Ваш рейтинг"},
    {"T10", STORED_T10, sizeof T10, 18, "Выйти из игры? Y/N"},
    {"TITLE_SIGNIN", TITLE_SIGNIN, sizeof TITLE_SIGNIN, 11, "Игра в Qor!"},
    {"TITLE_TOPTEN", TITLE_TOPTEN, sizeof TITLE_TOPTEN, 11, "Игра в Qor!"},
    {"CLOSING", CLOSING, sizeof CLOSING, 20, "До встречи за столом"},
    {"INTRO_TITLE", INTRO_TITLE, sizeof INTRO_TITLE, 9, "Играй еще"},
    {"INTRO_TOP", INTRO_TOP, sizeof INTRO_TOP, 36, "Игра Qor: один на один с компьютером"},
    {"INTRO_BOTTOM", INTRO_BOTTOM, sizeof INTRO_BOTTOM, 10, "Удачи Вам!"},
};

// The English forms, each of its own length.
const StoredText TEXTS_EN[] = {
    {"T4_EN", STORED_T4_EN, sizeof T4_EN, 5, "Trump"},
    {"T5_EN", STORED_T5_EN, sizeof T5_EN, 9, "Your turn"},
    {"T6_EN", STORED_T6_EN, sizeof T6_EN, 7, "My turn"},
    {"T7_EN", STORED_T7_EN, sizeof T7_EN, 10, "Your trick"},
    {"T8_EN", STORED_T8_EN, sizeof T8_EN, 8, "My trick"},
    {"T9_EN", STORED_T9_EN, sizeof T9_EN, 11, "Your rating"},
    {"T10_EN", STORED_T10_EN, sizeof T10_EN, 19, "Leave the game? Y/N"},
    {"TITLE_SIGNIN_EN", TITLE_SIGNIN_EN, sizeof TITLE_SIGNIN_EN, 13, "A Game of Qor"},
    {"TITLE_TOPTEN_EN", TITLE_TOPTEN_EN, sizeof TITLE_TOPTEN_EN, 13, "A Game of Qor"},
    {"CLOSING_EN", CLOSING_EN, sizeof CLOSING_EN, 20, "See you at the table"},
    {"INTRO_TITLE_EN", INTRO_TITLE_EN, sizeof INTRO_TITLE_EN, 8, "Play on!"},
    {"INTRO_TOP_EN", INTRO_TOP_EN, sizeof INTRO_TOP_EN, 45,
     "The game of Qor: one on one with the computer"},
    {"INTRO_BOTTOM_EN", INTRO_BOTTOM_EN, sizeof INTRO_BOTTOM_EN, 10, "Good luck!"},
};

std::string readable(std::string s) {
    Code(s.data());
    return s;
}

TEST(StoredTexts, EachMakesItsWordingReadableAtItsLength) {
    std::vector<StoredText> all(std::begin(TEXTS), std::end(TEXTS));
    all.insert(all.end(), std::begin(TEXTS_EN), std::end(TEXTS_EN));
    for (const StoredText& t : all) {
        SCOPED_TRACE(t.name);
        // strlen stops at the first 0: no stored byte before the end is 0.
        EXPECT_EQ(std::strlen(t.stored.c_str()), t.length);
        EXPECT_EQ(t.array_size, t.length + 1);
        EXPECT_EQ(cp866::to_utf8(readable(t.stored)), t.wording);
    }
}

// The stored byte is the code page 866 character plus the low byte of the
// key of its position, the keys (5, 12, 3, 9, 14, 7, 1, 11, 6, 13, 2, 10, 8,
// 4, 12) taken in turn and starting over after 15. The bytes below were
// worked out that way by hand from the code page table: T4 starts "К" 0x8A
// + 5 = 0x8F, "о" 0xAE + 12 = 0xBA; INTRO_TOP's sixteenth character takes the
// first key again: "н" 0xAD + 5 = 0xB2.
TEST(StoredTexts, StoredFormAddsTheKeysInTurn) {
    const std::pair<const char*, std::string> known[] = {
        {"T4", "\x8F\xBA\xAA\xF4\xEE\xF3"},
        {"T5", "\x87\xAC\xEB\x29\xF3\xB5\xA5"},
        {"T6", "\x91\xBA\xAC\x29\xF3\xB5\xA5"},
        {"T7", "\x87\xAC\xEB\xA9\x2E\xA9\xA8\xFA\xE8\xB7\xA2"},
        {"T8", "\x91\xBA\xF2\x29\xB0\xAE\xF0\xED\xB0\xAD"},
        {"T9", "\x87\xAC\xEB\x29\xEE\xAC\xAA\xED\xAE\xBA\xA5"},
        {"T10", "\x87\xF7\xAC\xEB\xB6\x27\xA9\xB2\x26\xB5\xA5\xEA\xF3\x43\x2C\x5E\x3B\x51"},
        {"TITLE_SIGNIN", "\x8D\xAF\xE3\xA9\x2E\xA9\x21\x5C\x75\x7F\x23"},
        {"TITLE_TOPTEN", "\x8D\xAF\xE3\xA9\x2E\xA9\x21\x5C\x75\x7F\x23"},
        {"CLOSING", "\x89\xBA\x23\xAB\xEF\xE9\xE1\xB0\xED\xB5\x22\xB1\xA8\x24\xED\xE7\xBA\xAE\xB7\xBA"},
        {"INTRO_TITLE", "\x8D\xAF\xE3\xA9\xB7\x27\xA6\xF4\xAB"},
        {"INTRO_TOP", "\x8D\xAF\xE3\xA9\x2E\x58\x70\x7D\x40\x2D\xB0\xAE\xB0\xB1\x2C\xB2\xAC\x23"
                      "\xB7\xB2\xAF\xAE\x2B\xE7\x2D\xAC\xB8\xB4\xB3\xF8\xF3\xEE\xA8\xE9\xBC\xB3"},
        {"INTRO_BOTTOM", "\x98\xB0\xA3\xF0\xB6\x27\x83\xAB\xB2\x2E"},
    };
    ASSERT_EQ(std::size(known), std::size(TEXTS));
    for (std::size_t k = 0; k < std::size(TEXTS); ++k) {
        const StoredText& t = TEXTS[k];
        SCOPED_TRACE(t.name);
        EXPECT_STREQ(known[k].first, t.name);
        EXPECT_EQ(t.stored, known[k].second);
    }
}

// The English forms go by the same rule, the keys starting over after 15
// characters there too: "Trump" is "T" 0x54 + 5 = 0x59, "r" 0x72 + 12 = 0x7E,
// "u" 0x75 + 3 = 0x78, "m" 0x6D + 9 = 0x76, "p" 0x70 + 14 = 0x7E; the
// sixteenth character of INTRO_TOP_EN, ":" 0x3A, takes the first key again:
// 0x3F, and the seventeenth, the space 0x20, the second: 0x2C.
TEST(StoredTexts, EnglishFormsAddTheSameKeys) {
    EXPECT_EQ(STORED_T4_EN, "\x59\x7E\x78\x76\x7E");
    ASSERT_EQ(std::strlen(INTRO_TOP_EN), 45u);
    EXPECT_EQ(static_cast<unsigned char>(INTRO_TOP_EN[15]), 0x3F);
    EXPECT_EQ(static_cast<unsigned char>(INTRO_TOP_EN[16]), 0x2C);
}

// The start-up makes readable the labels of one language, in the order
// T4..T10 of the design, and the game shows the labels of the language it
// speaks.
TEST(StoredTexts, LabelsOfEachLanguageInTheirOrder) {
    const std::array<char*, 7> ru = stored_labels(Lang::Ru), en = stored_labels(Lang::En);
    const char* const ru_want[] = {T4, T5, T6, T7, T8, T9, T10};
    const char* const en_want[] = {T4_EN, T5_EN, T6_EN, T7_EN, T8_EN, T9_EN, T10_EN};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(ru[i], ru_want[i]) << i;
        EXPECT_EQ(en[i], en_want[i]) << i;
    }
    const Lang before = LANG;
    LANG = Lang::Ru;
    EXPECT_EQ(in_lang(T5, T5_EN), T5);
    EXPECT_EQ(cp866::to_utf8(readable_text(in_lang(INTRO_BOTTOM, INTRO_BOTTOM_EN))), "Удачи Вам!");
    LANG = Lang::En;
    EXPECT_EQ(in_lang(T5, T5_EN), T5_EN);
    EXPECT_EQ(readable_text(in_lang(INTRO_BOTTOM, INTRO_BOTTOM_EN)), "Good luck!");
    LANG = before;
}

// A text of a screen reads as the one of the language the game speaks.
TEST(ScreenWords, ReadAsTheLanguageSpoken) {
    static constexpr auto W = words("Выход", "Exit");
    const Lang before = LANG;
    LANG = Lang::Ru;
    EXPECT_EQ(cp866::to_utf8(static_cast<const char*>(W)), "Выход");
    LANG = Lang::En;
    EXPECT_STREQ(W, "Exit");
    EXPECT_STREQ(W.c_str(), "Exit");
    EXPECT_EQ(cp866::to_utf8(W.forms()[Lang::Ru]), "Выход");
    EXPECT_STREQ(W.forms()[Lang::En], "Exit");
    LANG = before;
}

TEST(StoredTexts, CodeAppliedTwiceGarbles) {
    for (const StoredText& t : TEXTS) {
        SCOPED_TRACE(t.name);
        std::string twice = readable(readable(t.stored));
        EXPECT_NE(cp866::to_utf8(twice), t.wording);
    }
}

TEST(StoredTexts, CodeStopsAtTheFirstZeroByte) {
    char text[] = {'a', 'b', 0, 'c', 0};
    Code(text);
    EXPECT_EQ(text[0], '\\');  // 'a' 0x61 less the first key 5
    EXPECT_EQ(text[1], 'V');   // 'b' 0x62 less the second key 12
    EXPECT_EQ(text[3], 'c');
}

}  // namespace

// A message takes the format of the language the game speaks, filled with
// the values both share, and leaves errno as it found it, so that a message
// may be made before the system's reason is read.
TEST(Messages, TakeTheFormatOfTheLanguageSpokenAndKeepErrno) {
    struct Case {
        Lang lang;
        const char* want;
    };
    for (const Case& c : {Case{Lang::Ru, "строка 7: файл qor.sav"}, Case{Lang::En, "line 7: file qor.sav"}}) {
        qor_test::InLanguage in(c.lang);
        errno = ENOSPC;
        EXPECT_EQ(lang_format("строка %d: файл %s", "line %d: file %s", 7, "qor.sav"), c.want);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(lang_format("больше %zu байт", "larger than %zu bytes", std::size_t{1} << 20),
                  c.lang == Lang::En ? "larger than 1048576 bytes" : "больше 1048576 байт");
        EXPECT_STREQ(in_lang<const char*>("да", "yes"), c.lang == Lang::En ? "yes" : "да");
    }
}
