// The line editor of the sign-in screen. The fields lie on boxes of colour 0,
// which shows blue while the sign-in screen is up, as colour 1 does; so
// drawing a character or the cursor again in colour 1 wipes it off.
#include "records/input_str.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <sodium.h>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/recorder.h"
#include "platform/typed_letters.h"
#include "toolkit/popup.h"
#include "toolkit/waits.h"

namespace {

// The field reads characters, not scan codes: the low byte of a key.
constexpr char ESC = keys::ESC & 0xFF, ENTER = keys::ENTER & 0xFF, BACKSPACE = keys::BACKSPACE & 0xFF;
constexpr int BLINK_MS = 100;
constexpr int INK = 7, FIELD = 1;

void put_char(int x, int y, char c, int colour) {
    const char s[2] = {c, 0};
    setcolor(colour);
    outtextxy(x, y, s);
}

// Waits for a key or a click with the cursor blinking at (x, y), visible
// first. A key gives its code, a left click Enter's, a right click Esc's.
std::uint16_t next_key(int x, int y) {
    flush_keys();
    int click_x = 0, click_y = 0;
    const int click = wait_input_blinking(click_x, click_y, BLINK_MS,
                                          [x, y](bool on) { put_char(x, y, '_', on ? INK : FIELD); });
    if (click == 0) return static_cast<std::uint16_t>(bioskey(0));
    return click == 1 ? keys::ENTER : keys::ESC;
}

// The records hold no character above 239 (code page 866): Ё and ё are
// taken as Е and е, so that "Алёна" keeps its letter; the field shows the
// letter that is stored. The other characters up there are still refused.
char kept_char(char c) {
    if (c == '\xF0') return '\x85';
    if (c == '\xF1') return '\xA5';
    return c;
}

// The editor itself, over the caller's `length` characters of `text`; false
// when the user cancels.
bool edit_field(i16 column, i16 row, i16 length, bool password, char* text) {
    WaitScope scope(password ? Wait::SignInPassword : Wait::SignInName);
    // A recording of the run must not hold the password in the clear.
    struct Secret {
        bool on;
        explicit Secret(bool s) : on(s) { if (on) plat::recorder::secret(true); }
        ~Secret() { if (on) plat::recorder::secret(false); }
    } secret(password);
    const int x0 = 8 * column - 4, y = 14 * row - 9;
    auto x = [x0](int k) { return x0 + 8 * k; };
    std::memset(text, ' ', static_cast<std::size_t>(length));
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);

    int i = 0;
    for (;;) {
        const std::uint16_t code = next_key(x(i), y);
        const char c = kept_char(static_cast<char>(code & 0xFF));
        if (c == ESC) {
            // What was typed stays on the screen; the caller clears the band.
            dos::delay(100);
            return false;
        }
        put_char(x(i), y, '_', FIELD);
        const auto ch = static_cast<unsigned char>(c);
        // A letter kept as two plain letters (ß as ss) goes in whole or,
        // where the field has room for one only, not at all.
        const plat::Letters pair = plat::pair_letters(code);
        if (pair.count == 2 && i + 2 <= length) {
            for (char p : pair.chars) {
                put_char(x(i), y, password ? '*' : p, INK);
                text[i] = p;
                ++i;
            }
        } else if (ch >= 32 && ch <= 239 && i < length) {
            put_char(x(i), y, password ? '*' : c, INK);
            text[i] = c;
            ++i;
        } else if (c == BACKSPACE && i > 0) {
            --i;
            put_char(x(i), y, password ? '*' : text[i], FIELD);
            text[i] = ' ';
        } else if (c == ENTER && i > 0) {
            return true;  // the cursor is off; the text typed, then spaces
        }
    }
}

}  // namespace

void wipe_secret(void* p, std::size_t n) { sodium_memzero(p, n); }

std::string InputStr(i16 column, i16 row, i16 length, bool password) {
    WipedChars<40> text;
    const i16 n = std::min<i16>(length, 40);
    if (!edit_field(column, row, n, password, text.chars)) return {};
    return std::string(text.chars, static_cast<std::size_t>(n));
}

bool input_password(i16 column, i16 row, char out[PASSWORD_FIELD]) {
    return edit_field(column, row, PASSWORD_FIELD, true, out);
}
