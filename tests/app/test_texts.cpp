// The program's stored texts: scrambled with CODE1, made readable by Code.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "app/globals.h"
#include "app/texts.h"
#include "platform/cp866.h"

namespace {

// The labels T4..T10 are made readable in place by the start-up; these copies
// keep their stored form as the program starts, whatever the tests run first.
const std::string STORED_T4 = T4, STORED_T5 = T5, STORED_T6 = T6, STORED_T7 = T7,
                  STORED_T8 = T8, STORED_T9 = T9, STORED_T10 = T10;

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

std::string readable(std::string s) {
    Code(s.data());
    return s;
}

TEST(StoredTexts, EachMakesItsWordingReadableAtItsLength) {
    for (const StoredText& t : TEXTS) {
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
