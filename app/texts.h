// The program's own texts, stored scrambled with the keys of CODE1 and made
// readable by Code: T4..T10 once at start-up, the others in a private copy
// each time they are shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

// Makes a stored text readable in place (applied twice it garbles it).
void Code(char* text);

// A private readable copy of a stored text: the stored one stays scrambled.
template <std::size_t N>
std::array<char, N> readable(const char (&stored)[N]) {
    std::array<char, N> s;
    std::memcpy(s.data(), stored, N);
    Code(s.data());
    return s;
}

extern char T4[7];    // caption under the trump sign
extern char T5[8];    // the human's turn
extern char T6[8];    // the computer's turn
extern char T7[12];   // the human takes the trick
extern char T8[11];   // the computer takes the trick
extern char T9[12];   // caption above the rating
extern char T10[19];  // the exit question

extern const char TITLE_SIGNIN[12];  // the program's title on the sign-in screen
extern const char TITLE_TOPTEN[12];  // the same title, heading the top ten
extern const char CLOSING[21];       // the closing line at shutdown
extern const char INTRO_TITLE[10];   // the title screen's title
extern const char INTRO_TOP[37];     // the title screen's top line
extern const char INTRO_BOTTOM[11];  // the title screen's bottom line
