/*
 * Turns the table of ten players into the text of a records file and back, and fills an empty
 * table. Writing and reading take their keys from name_key and their addends from NUMBER_OFFSET,
 * so one undoes the other only while both keep the same order: names, passwords, then ratings,
 * games and wins. Writing replaces characters that reading would refuse; reading stops at the
 * first value that breaks the layout.
 */
#include "recfiles/sav_format.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int NAME = 20, PASSWORD = 10, PLACES = 10;

std::uint8_t name_key(int place, int j) {
    // Place 2 starts at entry 14, so its first byte takes key 13 and its second, 15 % 15 = 0,
    // takes key 3.
    return static_cast<std::uint8_t>(CODE[(NAME_KEY_START[place] + j) % 15] & 0xFF);
}

// A name byte as it goes to the file: one below 32 (never made by sign-in)
// would be refused on reading, and one whose scrambled byte would be 13 (a
// character from 253 up with a key from 14 up) would be lost by text mode;
// either is written as a space.
std::uint8_t name_byte(char c, std::uint8_t key) {
    auto b = static_cast<std::uint8_t>(c);
    if (b < 32 || static_cast<std::uint8_t>(b + key) == 13) b = ' ';
    return static_cast<std::uint8_t>(b + key);
}

std::uint8_t password_byte(char c) {
    auto b = static_cast<std::uint8_t>(c);
    return b >= 32 ? b : ' ';
}

i16 wrap(int v) { return static_cast<i16>(v); }

}  // namespace

std::string sav_text(const PlayerRecord table[10]) {
    std::string text;
    for (int p = 0; p < PLACES; ++p)
        for (int j = 0; j < NAME; ++j)
            text += static_cast<char>(name_byte(table[p].name[j], name_key(p, j)));
    for (int p = 0; p < PLACES; ++p)
        for (int j = 0; j < PASSWORD; ++j) text += static_cast<char>(password_byte(table[p].password[j]));
    auto numbers = [&](i16 PlayerRecord::*field) {
        for (int p = 0; p < PLACES; ++p) {
            char n[16];
            // A rating of 5000 at place 2 gives 35011, which wraps to -30525; read_sav gets -60536
            // from it, which wraps back to 5000.
            std::snprintf(n, sizeof n, " %d", wrap(table[p].*field + NUMBER_OFFSET[p]));
            text += n;
        }
    };
    numbers(&PlayerRecord::rating);
    numbers(&PlayerRecord::games);
    numbers(&PlayerRecord::wins);
    return text;
}

bool read_sav(dos::TextFile* f, PlayerRecord table[10]) {
    unsigned char names[PLACES * NAME], passwords[PLACES * PASSWORD];
    if (dos::fread(names, 1, sizeof names, f) != sizeof names) return false;
    if (dos::fread(passwords, 1, sizeof passwords, f) != sizeof passwords) return false;
    std::memset(table, 0, PLACES * sizeof(PlayerRecord));
    for (int p = 0; p < PLACES; ++p) {
        for (int j = 0; j < NAME; ++j) {
            // The subtraction wraps in 8 bits as the addition did: 244 with key 16 is stored as 4,
            // and 4 - 16 gives 244 again.
            auto c = static_cast<std::uint8_t>(names[p * NAME + j] - name_key(p, j));
            if (c < 32) return false;
            table[p].name[j] = static_cast<char>(c);
        }
        for (int j = 0; j < PASSWORD; ++j) {
            unsigned char c = passwords[p * PASSWORD + j];
            if (c < 32) return false;
            table[p].password[j] = static_cast<char>(c);
        }
    }
    for (i16 PlayerRecord::*field : {&PlayerRecord::rating, &PlayerRecord::games, &PlayerRecord::wins}) {
        for (int p = 0; p < PLACES; ++p) {
            int v = 0;
            // The range is checked before wrap narrows the value, or 65541 would pass as 5.
            if (dos::fscanf(f, " %d", &v) != 1 || v < -32768 || v > 32767) return false;
            table[p].*field = wrap(v - NUMBER_OFFSET[p]);
        }
    }
    return true;
}

void fill_empty_table(PlayerRecord table[10]) {
    std::memset(table, 0, PLACES * sizeof(PlayerRecord));
    for (int p = 0; p < PLACES; ++p) {
        std::memset(table[p].name, ' ', NAME);
        std::memset(table[p].password, ' ', PASSWORD);
    }
}
