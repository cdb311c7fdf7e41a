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

constexpr std::uint8_t Key(std::size_t i) {
    return static_cast<std::uint8_t>(CODE1[i % 15] & 0xFF);
}

// The stored form of a text of exactly L characters, with its terminating
// zero. A text of another length, or one with a stored byte of 0 (which would
// end it early), does not compile.
template <std::size_t L, std::size_t N>
consteval std::array<char, L + 1> Stored(const char (&utf8)[N]) {
    const auto plain = cp866::detail::convert(utf8);
    std::size_t length = 0;
    while (plain.s[length] != 0) ++length;
    if (length != L) throw "a stored text is not of the length its place on the screen is made for";
    std::array<char, L + 1> out{};
    for (std::size_t i = 0; i < L; ++i) {
        const auto byte = static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain.s[i]) + Key(i));
        if (byte == 0) throw "a stored text would hold a byte 0";
        out[i] = static_cast<char>(byte);
    }
    return out;
}

// The stored forms, converted at compile time.
constexpr auto S4 = Stored<6>("Козырь");
constexpr auto S5 = Stored<7>("Ваш ход");
constexpr auto S6 = Stored<7>("Мой ход");
constexpr auto S7 = Stored<11>("Ваша взятка");
constexpr auto S8 = Stored<10>("Моя взятка");
constexpr auto S9 = Stored<11>("Ваш рейтинг");
constexpr auto S10 = Stored<18>("Выйти из игры? Y/N");
constexpr auto TITLE = Stored<11>("Игра в Qor!");
constexpr auto GOODBYE = Stored<20>("До встречи за столом");
// The title screen's two rings fall over the title's last letter: they make
// this "е" the "ё" of "ещё".
constexpr auto INTRO_T = Stored<9>("Играй еще");
constexpr auto INTRO_U = Stored<36>("Игра Qor: один на один с компьютером");
constexpr auto INTRO_B = Stored<10>("Удачи Вам!");

// The English forms, each of the length its wording takes in the place of
// the Russian one.
constexpr auto S4_EN = Stored<5>("Trump");
constexpr auto S5_EN = Stored<9>("Your turn");
constexpr auto S6_EN = Stored<7>("My turn");
constexpr auto S7_EN = Stored<10>("Your trick");
constexpr auto S8_EN = Stored<8>("My trick");
constexpr auto S9_EN = Stored<11>("Your rating");
constexpr auto S10_EN = Stored<19>("Leave the game? Y/N");
constexpr auto TITLE_EN = Stored<13>("A Game of Qor");
constexpr auto GOODBYE_EN = Stored<20>("See you at the table");
constexpr auto INTRO_T_EN = Stored<8>("Play on!");
constexpr auto INTRO_U_EN = Stored<45>("The game of Qor: one on one with the computer");
constexpr auto INTRO_B_EN = Stored<10>("Good luck!");

}  // namespace

// The bytes of a constant array as the initialiser of a char array, so that
// the globals below are filled at compile time (constinit makes sure of it).
#define STORED_BYTES_1(s) s[0]
#define STORED_BYTES_2(s) STORED_BYTES_1(s), s[1]
#define STORED_BYTES_3(s) STORED_BYTES_2(s), s[2]
#define STORED_BYTES_4(s) STORED_BYTES_3(s), s[3]
#define STORED_BYTES_5(s) STORED_BYTES_4(s), s[4]
#define STORED_BYTES_6(s) STORED_BYTES_5(s), s[5]
#define STORED_BYTES_7(s) STORED_BYTES_6(s), s[6]
#define STORED_BYTES_8(s) STORED_BYTES_7(s), s[7]
#define STORED_BYTES_9(s) STORED_BYTES_8(s), s[8]
#define STORED_BYTES_10(s) STORED_BYTES_9(s), s[9]
#define STORED_BYTES_11(s) STORED_BYTES_10(s), s[10]
#define STORED_BYTES_12(s) STORED_BYTES_11(s), s[11]
#define STORED_BYTES_13(s) STORED_BYTES_12(s), s[12]
#define STORED_BYTES_14(s) STORED_BYTES_13(s), s[13]
#define STORED_BYTES_15(s) STORED_BYTES_14(s), s[14]
#define STORED_BYTES_16(s) STORED_BYTES_15(s), s[15]
#define STORED_BYTES_17(s) STORED_BYTES_16(s), s[16]
#define STORED_BYTES_18(s) STORED_BYTES_17(s), s[17]
#define STORED_BYTES_19(s) STORED_BYTES_18(s), s[18]
#define STORED_BYTES_20(s) STORED_BYTES_19(s), s[19]
#define STORED_BYTES_21(s) STORED_BYTES_20(s), s[20]
#define STORED_BYTES_22(s) STORED_BYTES_21(s), s[21]
#define STORED_BYTES_23(s) STORED_BYTES_22(s), s[22]
#define STORED_BYTES_24(s) STORED_BYTES_23(s), s[23]
#define STORED_BYTES_25(s) STORED_BYTES_24(s), s[24]
#define STORED_BYTES_26(s) STORED_BYTES_25(s), s[25]
#define STORED_BYTES_27(s) STORED_BYTES_26(s), s[26]
#define STORED_BYTES_28(s) STORED_BYTES_27(s), s[27]
#define STORED_BYTES_29(s) STORED_BYTES_28(s), s[28]
#define STORED_BYTES_30(s) STORED_BYTES_29(s), s[29]
#define STORED_BYTES_31(s) STORED_BYTES_30(s), s[30]
#define STORED_BYTES_32(s) STORED_BYTES_31(s), s[31]
#define STORED_BYTES_33(s) STORED_BYTES_32(s), s[32]
#define STORED_BYTES_34(s) STORED_BYTES_33(s), s[33]
#define STORED_BYTES_35(s) STORED_BYTES_34(s), s[34]
#define STORED_BYTES_36(s) STORED_BYTES_35(s), s[35]
#define STORED_BYTES_37(s) STORED_BYTES_36(s), s[36]
#define STORED_BYTES_38(s) STORED_BYTES_37(s), s[37]
#define STORED_BYTES_39(s) STORED_BYTES_38(s), s[38]
#define STORED_BYTES_40(s) STORED_BYTES_39(s), s[39]
#define STORED_BYTES_41(s) STORED_BYTES_40(s), s[40]
#define STORED_BYTES_42(s) STORED_BYTES_41(s), s[41]
#define STORED_BYTES_43(s) STORED_BYTES_42(s), s[42]
#define STORED_BYTES_44(s) STORED_BYTES_43(s), s[43]
#define STORED_BYTES_45(s) STORED_BYTES_44(s), s[44]
#define STORED_BYTES_46(s) STORED_BYTES_45(s), s[45]

constinit char T4[7] = {STORED_BYTES_7(S4)};
constinit char T5[8] = {STORED_BYTES_8(S5)};
constinit char T6[8] = {STORED_BYTES_8(S6)};
constinit char T7[12] = {STORED_BYTES_12(S7)};
constinit char T8[11] = {STORED_BYTES_11(S8)};
constinit char T9[12] = {STORED_BYTES_12(S9)};
constinit char T10[19] = {STORED_BYTES_19(S10)};

constinit const char TITLE_SIGNIN[12] = {STORED_BYTES_12(TITLE)};
constinit const char TITLE_TOPTEN[12] = {STORED_BYTES_12(TITLE)};
constinit const char CLOSING[21] = {STORED_BYTES_21(GOODBYE)};
constinit const char INTRO_TITLE[10] = {STORED_BYTES_10(INTRO_T)};
constinit const char INTRO_TOP[37] = {STORED_BYTES_37(INTRO_U)};
constinit const char INTRO_BOTTOM[11] = {STORED_BYTES_11(INTRO_B)};

constinit char T4_EN[6] = {STORED_BYTES_6(S4_EN)};
constinit char T5_EN[10] = {STORED_BYTES_10(S5_EN)};
constinit char T6_EN[8] = {STORED_BYTES_8(S6_EN)};
constinit char T7_EN[11] = {STORED_BYTES_11(S7_EN)};
constinit char T8_EN[9] = {STORED_BYTES_9(S8_EN)};
constinit char T9_EN[12] = {STORED_BYTES_12(S9_EN)};
constinit char T10_EN[20] = {STORED_BYTES_20(S10_EN)};

constinit const char TITLE_SIGNIN_EN[14] = {STORED_BYTES_14(TITLE_EN)};
constinit const char TITLE_TOPTEN_EN[14] = {STORED_BYTES_14(TITLE_EN)};
constinit const char CLOSING_EN[21] = {STORED_BYTES_21(GOODBYE_EN)};
constinit const char INTRO_TITLE_EN[9] = {STORED_BYTES_9(INTRO_T_EN)};
constinit const char INTRO_TOP_EN[46] = {STORED_BYTES_46(INTRO_U_EN)};
constinit const char INTRO_BOTTOM_EN[11] = {STORED_BYTES_11(INTRO_B_EN)};

std::array<char*, 7> stored_labels(Lang lang) {
    if (lang == Lang::En) return {T4_EN, T5_EN, T6_EN, T7_EN, T8_EN, T9_EN, T10_EN};
    return {T4, T5, T6, T7, T8, T9, T10};
}

void Code(char* text) {
    for (std::size_t i = 0; text[i] != 0; ++i)
        text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) - Key(i));
}
