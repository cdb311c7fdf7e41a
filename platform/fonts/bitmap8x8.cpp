// Font 0: an 8 x 8 bitmap font for ASCII 32..127, drawn by hand. Glyphs stand
// in columns 0..6, leaving column 7 as the gap to the next character; capitals
// and digits take rows 0..6 and descenders reach into row 7. The 1 stands in
// columns 1..6, centred on the digits' middle column: the label "10" of a card
// is centred 9 pixels in from the card's edge, so its first cell begins right
// beside the edge, and a 1 in column 0 would touch it.
#include "platform/fonts/fonts.h"

#include <string_view>

namespace plat::fonts {
namespace {

// Turns glyph pictures drawn as text into a table of bytes while compiling, so a lookup at run
// time is one array access. ART holds the pictures, build() packs each row of a cell into a byte,
// GLYPHS keeps the result for the life of the program, and bitmap8x8 hands out references into it.
// The constants here and the layout of ART must agree: the static_assert checks the number of
// lines, and build() stops the compilation on a short line or a stray character in a cell. FIRST
// is the code of the top left glyph in ART.
constexpr int FIRST = 32;
// The range is FIRST up to, but not including, FIRST + COUNT, so the last code is 32 + 96 - 1 =
// 127. COUNT must stay a multiple of PER_ROW: the number of blocks comes from a whole division,
// and a partly filled block would be left out of it.
constexpr int COUNT = 96;
constexpr int PER_ROW = 8;  // glyphs side by side in each block of ART

// Eight glyphs per block of eight lines, "X" for ink, one space between glyphs.
constexpr std::string_view ART[] = {
    // 0x20: sp       !        "        #        $        %        &        '
    "........ ..XX.... .XX.XX.. .XX.XX.. ..XX.... ........ ..XXX... ..XX....",
    "........ .XXXX... .XX.XX.. .XX.XX.. .XXXXX.. XX...XX. .XX.XX.. ..XX....",
    "........ .XXXX... .X..X... XXXXXXX. XX...... XX..XX.. ..XXX... .XX.....",
    "........ ..XX.... ........ .XX.XX.. .XXXX... ...XX... .XXX.XX. ........",
    "........ ..XX.... ........ XXXXXXX. ....XX.. ..XX.... XX.XXX.. ........",
    "........ ........ ........ .XX.XX.. XXXXX... .XX..XX. XX..XX.. ........",
    "........ ..XX.... ........ .XX.XX.. ..XX.... XX...XX. .XXX.XX. ........",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 0x28: (        )        *        +        ,        -        .        /
    "...XX... .XX..... ........ ........ ........ ........ ........ .....XX.",
    "..XX.... ..XX.... .XX..XX. ..XX.... ........ ........ ........ ....XX..",
    ".XX..... ...XX... ..XXXX.. ..XX.... ........ ........ ........ ...XX...",
    ".XX..... ...XX... XXXXXXX. XXXXXX.. ........ XXXXXX.. ........ ..XX....",
    ".XX..... ...XX... ..XXXX.. ..XX.... ........ ........ ........ .XX.....",
    "..XX.... ..XX.... .XX..XX. ..XX.... ..XX.... ........ ..XX.... XX......",
    "...XX... .XX..... ........ ........ ..XX.... ........ ..XX.... X.......",
    "........ ........ ........ ........ .XX..... ........ ........ ........",
    // 0x30: 0        1        2        3        4        5        6        7
    ".XXXXX.. ...XX... .XXXXX.. .XXXXX.. ....XX.. XXXXXXX. ..XXXX.. XXXXXXX.",
    "XX...XX. ..XXX... XX...XX. XX...XX. ...XXX.. XX...... .XX..... .....XX.",
    "XX..XXX. .XXXX... .....XX. .....XX. ..XXXX.. XXXXXX.. XX...... ....XX..",
    "XX.X.XX. ...XX... ...XXX.. ..XXXX.. .XX.XX.. .....XX. XXXXXX.. ...XX...",
    "XXX..XX. ...XX... .XXX.... .....XX. XXXXXXX. .....XX. XX...XX. ..XX....",
    "XX...XX. ...XX... XX...... XX...XX. ....XX.. XX...XX. XX...XX. ..XX....",
    ".XXXXX.. .XXXXXX. XXXXXXX. .XXXXX.. ....XX.. .XXXXX.. .XXXXX.. ..XX....",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 0x38: 8        9        :        ;        <        =        >        ?
    ".XXXXX.. .XXXXX.. ........ ........ ....XX.. ........ .XX..... .XXXXX..",
    "XX...XX. XX...XX. ..XX.... ..XX.... ...XX... ........ ..XX.... XX...XX.",
    "XX...XX. XX...XX. ..XX.... ..XX.... ..XX.... XXXXXX.. ...XX... ....XX..",
    ".XXXXX.. .XXXXXX. ........ ........ .XX..... ........ ....XX.. ...XX...",
    "XX...XX. .....XX. ..XX.... ..XX.... ..XX.... XXXXXX.. ...XX... ...XX...",
    "XX...XX. ....XX.. ..XX.... ..XX.... ...XX... ........ ..XX.... ........",
    ".XXXXX.. .XXXX... ........ .XX..... ....XX.. ........ .XX..... ...XX...",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 0x40: @        A        B        C        D        E        F        G
    ".XXXXX.. ..XXX... XXXXXX.. .XXXXX.. XXXXX... XXXXXXX. XXXXXXX. .XXXXX..",
    "XX...XX. .XX.XX.. XX...XX. XX...XX. XX..XX.. XX...... XX...... XX...XX.",
    "XX.XXXX. XX...XX. XX...XX. XX...... XX...XX. XX...... XX...... XX......",
    "XX.XXXX. XX...XX. XXXXXX.. XX...... XX...XX. XXXXXX.. XXXXXX.. XX..XXX.",
    "XX.XXX.. XXXXXXX. XX...XX. XX...... XX...XX. XX...... XX...... XX...XX.",
    "XX...... XX...XX. XX...XX. XX...XX. XX..XX.. XX...... XX...... XX...XX.",
    ".XXXXX.. XX...XX. XXXXXX.. .XXXXX.. XXXXX... XXXXXXX. XX...... .XXXXXX.",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 0x48: H        I        J        K        L        M        N        O
    "XX...XX. .XXXX... ....XXX. XX...XX. XX...... XX...XX. XX...XX. .XXXXX..",
    "XX...XX. ..XX.... .....XX. XX..XX.. XX...... XXX.XXX. XXX..XX. XX...XX.",
    "XX...XX. ..XX.... .....XX. XX.XX... XX...... XXXXXXX. XXXX.XX. XX...XX.",
    "XXXXXXX. ..XX.... .....XX. XXXX.... XX...... XX.X.XX. XX.XXXX. XX...XX.",
    "XX...XX. ..XX.... XX...XX. XX.XX... XX...... XX...XX. XX..XXX. XX...XX.",
    "XX...XX. ..XX.... XX...XX. XX..XX.. XX...... XX...XX. XX...XX. XX...XX.",
    "XX...XX. .XXXX... .XXXXX.. XX...XX. XXXXXXX. XX...XX. XX...XX. .XXXXX..",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 0x50: P        Q        R        S        T        U        V        W
    "XXXXXX.. .XXXXX.. XXXXXX.. .XXXXX.. XXXXXX.. XX...XX. XX...XX. XX...XX.",
    "XX...XX. XX...XX. XX...XX. XX...XX. ..XX.... XX...XX. XX...XX. XX...XX.",
    "XX...XX. XX...XX. XX...XX. XX...... ..XX.... XX...XX. XX...XX. XX...XX.",
    "XXXXXX.. XX...XX. XXXXXX.. .XXXXX.. ..XX.... XX...XX. XX...XX. XX.X.XX.",
    "XX...... XX.X.XX. XX.XX... .....XX. ..XX.... XX...XX. .XX.XX.. XXXXXXX.",
    "XX...... XX..XX.. XX..XX.. XX...XX. ..XX.... XX...XX. ..XXX... XXX.XXX.",
    "XX...... .XXX.XX. XX...XX. .XXXXX.. ..XX.... .XXXXX.. ...X.... XX...XX.",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 0x58: X        Y        Z        [        \        ]        ^        _
    "XX...XX. XX..XX.. XXXXXXX. .XXXX... XX...... .XXXX... ...X.... ........",
    "XX...XX. XX..XX.. .....XX. .XX..... .XX..... ...XX... ..XXX... ........",
    ".XX.XX.. XX..XX.. ....XX.. .XX..... ..XX.... ...XX... .XX.XX.. ........",
    "..XXX... .XXXX... ...XX... .XX..... ...XX... ...XX... XX...XX. ........",
    ".XX.XX.. ..XX.... ..XX.... .XX..... ....XX.. ...XX... ........ ........",
    "XX...XX. ..XX.... .XX..... .XX..... .....XX. ...XX... ........ ........",
    "XX...XX. ..XX.... XXXXXXX. .XXXX... ......X. .XXXX... ........ ........",
    "........ ........ ........ ........ ........ ........ ........ XXXXXXXX",
    // 0x60: `        a        b        c        d        e        f        g
    "..XX.... ........ XX...... ........ .....XX. ........ ..XXXX.. ........",
    "...XX... ........ XX...... ........ .....XX. ........ .XX..... ........",
    "....XX.. .XXXX... XXXXXX.. .XXXXX.. .XXXXXX. .XXXXX.. XXXXX... .XXXXXX.",
    "........ ....XX.. XX...XX. XX...... XX...XX. XX...XX. .XX..... XX...XX.",
    "........ .XXXXX.. XX...XX. XX...... XX...XX. XXXXXXX. .XX..... XX...XX.",
    "........ XX..XX.. XX...XX. XX...... XX...XX. XX...... .XX..... .XXXXXX.",
    "........ .XXX.XX. XXXXXX.. .XXXXX.. .XXXXXX. .XXXXX.. .XX..... .....XX.",
    "........ ........ ........ ........ ........ ........ ........ XXXXXX..",
    // 0x68: h        i        j        k        l        m        n        o
    "XX...... ..XX.... .....XX. XX...... .XXX.... ........ ........ ........",
    "XX...... ........ ........ XX...... ..XX.... ........ ........ ........",
    "XXXXXX.. .XXX.... ....XXX. XX..XX.. ..XX.... XX.XX... XXXXXX.. .XXXXX..",
    "XX...XX. ..XX.... .....XX. XX.XX... ..XX.... XXXXXXX. XX...XX. XX...XX.",
    "XX...XX. ..XX.... .....XX. XXXX.... ..XX.... XX.X.XX. XX...XX. XX...XX.",
    "XX...XX. ..XX.... .....XX. XX.XX... ..XX.... XX.X.XX. XX...XX. XX...XX.",
    "XX...XX. .XXXX... XX...XX. XX..XX.. .XXXX... XX...XX. XX...XX. .XXXXX..",
    "........ ........ .XXXXX.. ........ ........ ........ ........ ........",
    // 0x70: p        q        r        s        t        u        v        w
    "........ ........ ........ ........ ..XX.... ........ ........ ........",
    "........ ........ ........ ........ ..XX.... ........ ........ ........",
    "XXXXXX.. .XXXXXX. XX.XXX.. .XXXXX.. XXXXXX.. XX...XX. XX...XX. XX...XX.",
    "XX...XX. XX...XX. XXX..XX. XX...... ..XX.... XX...XX. XX...XX. XX.X.XX.",
    "XX...XX. XX...XX. XX...... .XXXXX.. ..XX.... XX...XX. XX...XX. XX.X.XX.",
    "XXXXXX.. .XXXXXX. XX...... .....XX. ..XX.... XX...XX. .XX.XX.. XXXXXXX.",
    "XX...... .....XX. XX...... XXXXXX.. ...XXX.. .XXXXXX. ..XXX... .XX.XX..",
    "XX...... .....XX. ........ ........ ........ ........ ........ ........",
    // 0x78: x        y        z        {        |        }        ~        DEL
    "........ ........ ........ ...XXX.. ..XX.... XXX..... .XXX.XX. ...X....",
    "........ ........ ........ ..XX.... ..XX.... ..XX.... XX.XXX.. ..XXX...",
    "XX...XX. XX...XX. XXXXXXX. ..XX.... ..XX.... ..XX.... ........ .XX.XX..",
    ".XX.XX.. XX...XX. .....XX. XXX..... ..XX.... ...XXX.. ........ XX...XX.",
    "..XXX... XX...XX. ...XX... ..XX.... ..XX.... ..XX.... ........ XX...XX.",
    ".XX.XX.. .XXXXXX. .XX..... ..XX.... ..XX.... ..XX.... ........ XX...XX.",
    "XX...XX. .....XX. XXXXXXX. ...XXX.. ..XX.... XXX..... ........ XXXXXXX.",
    "........ .XXXXX.. ........ ........ ........ ........ ........ ........",
};
// The bound of ART is deduced from its strings, so a lost or extra line would still compile and
// shift every glyph after it. A forgotten comma does the same, as neighbouring string literals
// merge into one. The expected count is 96 / 8 = 12 blocks of 8 lines, or 96; that it equals COUNT
// comes only from a block having as many lines as glyphs.
static_assert(std::size(ART) == COUNT / PER_ROW * 8);

using Table = std::array<std::array<std::uint8_t, 8>, 256>;

// Being consteval, it can run only in the compiler, where a throw is no constant expression; each
// failed check below is therefore a compile error and never an exception in the running program.
// The outer index of the table is the character code itself, not its offset from FIRST, which
// spares the lookup any range check or subtraction.
consteval Table build() {
    // The braces zero the whole table. Codes 0..31 and 128..255 are not visited by the loop, and
    // this is what makes them blank cells.
    Table t{};
    for (int code = FIRST; code < FIRST + COUNT; ++code) {
        // For 'A', code 65, the offset is 33, giving block 33 / 8 = 4 and column 33 % 8 = 1: the
        // second glyph of the block marked 0x40.
        int block = (code - FIRST) / PER_ROW, column = (code - FIRST) % PER_ROW;
        for (int row = 0; row < 8; ++row) {
            std::string_view line = ART[block * 8 + row];
            std::uint8_t bits = 0;
            for (int x = 0; x < 8; ++x) {
                // The step is 9, a cell of 8 and its space, so column 1 covers characters 9..16
                // and column 7 ends at 70. The spaces themselves are not read. at() checks the
                // index, so a line too short for its last glyph ends the compilation.
                char c = line.at(static_cast<std::size_t>(column * 9 + x));
                // Besides typing slips this catches a glyph that is too wide or too narrow, since
                // the cells after it move and a space lands inside one of them.
                if (c != '.' && c != 'X') throw "bad character in a glyph";
                // Column 0 goes to bit 7, the order fonts.h promises. The top row of 'A',
                // "..XXX...", sets 0x20, 0x10 and 0x08, which gives 0x38. The cast is there
                // because the shift and the OR work in int.
                if (c == 'X') bits = static_cast<std::uint8_t>(bits | (0x80 >> x));
            }
            t[static_cast<std::size_t>(code)][static_cast<std::size_t>(row)] = bits;
        }
    }
    return t;
}

// As a constexpr object it is complete before any code runs, so text can be drawn even from the
// constructors of other static objects. It takes 256 * 8 = 2048 bytes.
constexpr Table GLYPHS = build();

}  // namespace

// An unsigned char cannot exceed 255 and the table has 256 entries, so no code can index past it.
// The reference points into GLYPHS and stays valid throughout the program; callers need not copy
// the rows.
const std::array<std::uint8_t, 8>& bitmap8x8(unsigned char code) { return GLYPHS[code]; }

}  // namespace plat::fonts
