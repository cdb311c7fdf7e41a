// Signing a player in and drawing the empty table (the sign-in screen).
#pragma once

#include "state/texts.h"

// The sign-in table's rows: 0..9 the places of the ten best, 10 a gap, 11
// "new player"; row r's text is centred on line signin_row_y(r).
inline constexpr int SIGNIN_NEW_ROW = 11;
constexpr int signin_row_y(int row) { return 103 + 14 * row; }

// The texts of the screen, in the small font at size 5. The header's words
// stand centred over the columns of the rows below it in both languages.
inline constexpr auto SIGNIN_HEADER = words("         Имя            Игры   Победы  Рейтинг",
                                            "        Name           Games    Wins    Rating");
inline constexpr auto SIGNIN_NEW_PLAYER = words("Новый игрок", "New player");
inline constexpr auto SIGNIN_PROMPT = words("Кто Вы ?", "Who are you?");
inline constexpr auto SIGNIN_ASK_NAME = words("Как Вас зовут ?", "What is your name?");
inline constexpr auto SIGNIN_ASK_NEW_PASSWORD = words("Введите Ваш пароль", "Choose a password");
inline constexpr auto SIGNIN_REMEMBER = words("Запомните его !", "Remember it!");
inline constexpr auto SIGNIN_ASK_PASSWORD = words("Введите пароль", "Your password");

void Begin1();
// The sign-in screen alone: returns when a player has signed in.
void INPUT();
