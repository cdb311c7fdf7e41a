// The glyphs of the three text fonts: the 8 x 8 bitmap font and the two stroke
// fonts, all indexed by code page 866 bytes.
#pragma once

#include <array>
#include <cstdint>

namespace plat::fonts {

// One row per byte, top row first; bit 7 is the leftmost pixel. Codes without
// a glyph give a blank cell.
const std::array<std::uint8_t, 8>& bitmap8x8(unsigned char code);

// A stroke glyph's points, in font units: x from the left of the glyph's cell,
// y from the baseline, downwards (capitals reach up to CAP_TOP). Consecutive
// points are joined by a line; a point whose x is PEN_UP starts a new stroke.
struct StrokePoint {
    std::int8_t x, y;
};
inline constexpr std::int8_t PEN_UP = -128;

struct StrokeGlyph {
    std::uint8_t advance;   // width of the cell; ink lies in [0, advance), but for the
                            // lines of box drawing, which reach the edges to join
    std::uint16_t first;    // index of the first point
    std::uint16_t count;    // number of points, pen-up marks included
};

struct StrokeFont {
    const StrokeGlyph* glyphs;  // 256 entries
    const StrokePoint* points;
};

// Box drawing, 0xB0..0xDF: its lines reach the edges of the cell to join the
// glyphs beside it, so the spacing that keeps other glyphs apart leaves it be.
inline constexpr bool joins_neighbours(unsigned char code) { return code >= 0xB0 && code <= 0xDF; }

// Font units of the stroke fonts.
inline constexpr int CAP_TOP = -21;   // top of the capitals
inline constexpr int DESCENT = 7;     // bottom of the descenders

// Generated at build time from the Hershey fonts (tools/fontconv).
extern const StrokeFont TRIPLEX_STROKES;  // font 1
extern const StrokeFont SMALL_STROKES;    // font 2

}  // namespace plat::fonts
