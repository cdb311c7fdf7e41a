// The program's own texts, stored scrambled so that they cannot be read or
// changed in the executable with a plain text tool. Each is written here in
// UTF-8, converted to code page 866 and scrambled as the program is compiled:
// stored byte = (character + low byte of CODE1[i % 15]) mod 256.
#include "state/texts.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "state/globals.h"
#include "platform/cp866.h"

namespace {

constexpr std::uint8_t key_at(std::size_t i) {
    return static_cast<std::uint8_t>(CODE1[i % 15] & 0xFF);
}

// The stored form of a text of exactly L characters, with its terminating
// zero. A text of another length, or one with a stored byte of 0 (which would
// end it early), does not compile.
template <std::size_t L, std::size_t N>
consteval StoredBytes<L + 1> stored(const char (&utf8)[N]) {
    const auto plain = cp866::detail::convert(utf8);
    std::size_t length = 0;
    while (plain.s[length] != 0) ++length;
    if (length != L) throw "a stored text is not of the length its place on the screen is made for";
    StoredBytes<L + 1> out{};
    for (std::size_t i = 0; i < L; ++i) {
        const auto byte = static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain.s[i]) + key_at(i));
        if (byte == 0) throw "a stored text would hold a byte 0";
        out.s[i] = static_cast<char>(byte);
    }
    return out;
}

// The stored forms, converted at compile time; the labels T4..T10 are made
// readable in place, so theirs are not const.
constinit auto S4 = stored<6>("Козырь");
constinit auto S5 = stored<7>("Ваш ход");
constinit auto S6 = stored<7>("Мой ход");
constinit auto S7 = stored<11>("Ваша взятка");
constinit auto S8 = stored<10>("Моя взятка");
constinit auto S9 = stored<11>("Ваш рейтинг");
constinit auto S10 = stored<18>("Выйти из игры? Y/N");
constexpr auto TITLE = stored<11>("Игра в Qor!");
constexpr auto GOODBYE = stored<20>("До встречи за столом");
// The title screen's two rings fall over the title's last letter: they make
// this "е" the "ё" of "ещё".
constexpr auto INTRO_T = stored<9>("Играй еще");
constexpr auto INTRO_U = stored<36>("Игра Qor: один на один с компьютером");
constexpr auto INTRO_B = stored<10>("Удачи Вам!");

// The English forms, each of the length its wording takes in the place of
// the Russian one.
constinit auto S4_EN = stored<5>("Trump");
constinit auto S5_EN = stored<9>("Your turn");
constinit auto S6_EN = stored<7>("My turn");
constinit auto S7_EN = stored<10>("Your trick");
constinit auto S8_EN = stored<8>("My trick");
constinit auto S9_EN = stored<11>("Your rating");
constinit auto S10_EN = stored<19>("Leave the game? Y/N");
constexpr auto TITLE_EN = stored<13>("A Game of Qor");
constexpr auto GOODBYE_EN = stored<20>("See you at the table");
constexpr auto INTRO_T_EN = stored<8>("Play on!");
constexpr auto INTRO_U_EN = stored<45>("The game of Qor: one on one with the computer");
constexpr auto INTRO_B_EN = stored<10>("Good luck!");

}  // namespace

// The names the rooms use, bound to the bytes above.
constinit char (&T4)[7] = S4.s;
constinit char (&T5)[8] = S5.s;
constinit char (&T6)[8] = S6.s;
constinit char (&T7)[12] = S7.s;
constinit char (&T8)[11] = S8.s;
constinit char (&T9)[12] = S9.s;
constinit char (&T10)[19] = S10.s;

constinit const char (&TITLE_SIGNIN)[12] = TITLE.s;
constinit const char (&TITLE_TOPTEN)[12] = TITLE.s;
constinit const char (&CLOSING)[21] = GOODBYE.s;
constinit const char (&INTRO_TITLE)[10] = INTRO_T.s;
constinit const char (&INTRO_TOP)[37] = INTRO_U.s;
constinit const char (&INTRO_BOTTOM)[11] = INTRO_B.s;

constinit char (&T4_EN)[6] = S4_EN.s;
constinit char (&T5_EN)[10] = S5_EN.s;
constinit char (&T6_EN)[8] = S6_EN.s;
constinit char (&T7_EN)[11] = S7_EN.s;
constinit char (&T8_EN)[9] = S8_EN.s;
constinit char (&T9_EN)[12] = S9_EN.s;
constinit char (&T10_EN)[20] = S10_EN.s;

constinit const char (&TITLE_SIGNIN_EN)[14] = TITLE_EN.s;
constinit const char (&TITLE_TOPTEN_EN)[14] = TITLE_EN.s;
constinit const char (&CLOSING_EN)[21] = GOODBYE_EN.s;
constinit const char (&INTRO_TITLE_EN)[9] = INTRO_T_EN.s;
constinit const char (&INTRO_TOP_EN)[46] = INTRO_U_EN.s;
constinit const char (&INTRO_BOTTOM_EN)[11] = INTRO_B_EN.s;

std::array<char*, 7> stored_labels(Lang lang) {
    using Labels = std::array<char*, 7>;
    return in_langs(Labels{T4, T5, T6, T7, T8, T9, T10},
                    Labels{T4_EN, T5_EN, T6_EN, T7_EN, T8_EN, T9_EN, T10_EN})[lang];
}

std::string readable_text(const char* stored) {
    std::string s = stored;
    Code(s.data());
    return s;
}

void Code(char* text) {
    for (std::size_t i = 0; text[i] != 0; ++i)
        text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) - key_at(i));
}
