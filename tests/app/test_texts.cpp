// The program's stored texts: scrambled with CODE1, made readable by Code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
// key of its position, the keys taken in turn and starting over after 15.
TEST(StoredTexts, StoredFormAddsTheKeysInTurn) {
    for (const StoredText& t : TEXTS) {
        SCOPED_TRACE(t.name);
        std::string plain = cp866::from_utf8(t.wording);
        ASSERT_EQ(plain.size(), t.stored.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(t.stored[i]),
                      static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain[i]) +
                                                (CODE1[i % 15] & 0xFF)))
                << "byte " << i;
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
    EXPECT_EQ(text[0], static_cast<char>('a' - CODE1[0]));
    EXPECT_EQ(text[1], static_cast<char>('b' - CODE1[1]));
    EXPECT_EQ(text[3], 'c');
}

}  // namespace
