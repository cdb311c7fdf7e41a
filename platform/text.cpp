// Text on the graphics surface: the 8 x 8 bitmap font (0) and the two stroke
// fonts (1 triplex, 2 small), their sizes, justification and measurement.
//
// Sizes. The bitmap font at size n is 8n pixels square per character. A stroke
// font at size n is drawn at n/4 of its size-4 scale: 1 pixel per font unit for
// the triplex font (capitals 21 pixels high) and 4/15 for the small font, so that
// at size 5 the small font's capitals are 7 pixels high and a line with capitals
// and descenders takes 10 rows. Size 0 is the user size of setusercharsize:
// mx/dx across and my/dy up times a user unit of 2/3 of the size-4 scale, which
// keeps a nine-letter title at 3 x 7/3 within about 400 pixels. Below half a
// pixel per font unit the triplex font is drawn with the small font's glyphs.
//
// Placement. Horizontally the point is the left end, the middle or the right end
// of the text's width (textwidth): the text covers [x, x + w), [x - w/2, ...) or
// [x - w, x). Vertically, for the stroke fonts, bottom puts the baseline on the
// point's row (descenders go below), top puts the top of the capitals there and
// centre the middle of the capitals, so a capitalised word centred on a row looks
// centred on it. For the bitmap font the cell's top row, middle (y - h/2) or bottom
// row is on the point.
//
// Scales are exact fractions, so that what textwidth measures and what is drawn
// agree to the pixel: all ink of a stroke string lies within its width. Each
// glyph starts on a whole pixel, so a letter looks the same wherever it stands.
//
// Spacing. A stroke glyph starts where the advances before it put it, floored
// to a whole pixel. The simplex letters and the light Cyrillic reach close to
// the edges of their cells, and at a third of a pixel per unit that rounding can
// close the gap between two of them (the bar of Т runs into the stem of Ь and
// ТЬ reads as Ъ). Where the ink of a glyph would touch the ink of the glyph
// before it, side by side or corner to corner, it moves right, and the rest of
// the text with it, until one blank pixel lies between them; the width grows by
// as much. A text without such a pair keeps its width and place.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/draw_state.h"
#include "platform/fonts/fonts.h"
#include "platform/graph.h"
#include "platform/surface.h"
#include "platform/painter.h"
#include "platform/text_log.h"

namespace {

using plat::fonts::StrokeFont;

struct Ratio {
    long num = 1, den = 1;
};

long floor_div(long a, long b) {  // b > 0
    long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
long ceil_div(long a, long b) { return -floor_div(-a, b); }
long round_div(long a, long b) { return floor_div(2 * a + b, 2 * b); }

long scaled_floor(long v, Ratio r) { return floor_div(v * r.num, r.den); }
long scaled_ceil(long v, Ratio r) { return ceil_div(v * r.num, r.den); }
long scaled_round(long v, Ratio r) { return round_div(v * r.num, r.den); }

constexpr int MAX_SIZE = 10;
constexpr int MAX_USER_RATIO = 32;  // setusercharsize magnifies at most this much

// Indexed by font; entry 0 (the bitmap font) unused.
constexpr Ratio SIZE4_SCALE[] = {{}, {1, 1}, {4, 15}};
constexpr Ratio USER_UNIT[] = {{}, {2, 3}, {8, 45}};

bool stroke_font(const plat::DrawState& d) { return d.font == TRIPLEX_FONT || d.font == SMALL_FONT; }

struct Scale {
    Ratio x, y;
};

// A factor that is not positive (a drawing state not set through the functions
// below) counts as 1.
Ratio times(Ratio r, long m, long dv) {
    if (m <= 0 || dv <= 0) m = dv = 1;
    return {r.num * m, r.den * dv};
}

Scale stroke_scale(const plat::DrawState& d) {
    auto f = static_cast<std::size_t>(d.font);
    if (d.size == USER_CHAR_SIZE)
        return {times(USER_UNIT[f], d.user_mx, d.user_dx), times(USER_UNIT[f], d.user_my, d.user_dy)};
    Ratio r = times(SIZE4_SCALE[f], std::min(d.size, MAX_SIZE), 4);
    return {r, r};
}

bool below_half(Ratio r) { return 2 * r.num < r.den; }

// The glyphs a stroke font is drawn with. The triplex letters are built of two
// or three strokes side by side; below half a pixel per font unit those merge
// into blots, so there the single strokes of the small font are drawn instead.
const StrokeFont& stroke_glyphs(const plat::DrawState& d) {
    Scale sc = stroke_scale(d);
    bool light = d.font == SMALL_FONT || below_half(sc.x) || below_half(sc.y);
    return light ? plat::fonts::SMALL_STROKES : plat::fonts::TRIPLEX_STROKES;
}

// Height of the capitals above the baseline, in pixels.
long cap_height(const Scale& sc) { return -scaled_round(plat::fonts::CAP_TOP, sc.y); }

// Both end points included (Bresenham's walk). The steps depend only on the
// difference of the ends, so a line's pixels relative to its first end are
// the same wherever it is drawn.
template <class Canvas>
void stroke_line(Canvas& c, long x0, long y0, long x1, long y1) {
    long dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
    long dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
    long err = dx + dy;
    for (;;) {
        c.plot(x0, y0);
        if (x0 == x1 && y0 == y1) return;
        long e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

// Stroke glyph g at scale sc with its pen position on the baseline at
// (ox, oy): the lines between its points.
template <class Canvas>
void stroke_glyph(Canvas& c, const StrokeFont& f, const plat::fonts::StrokeGlyph& g,
                  const Scale& sc, long ox, long oy) {
    bool down = false;
    long px = 0, py = 0;
    for (int i = g.first; i < g.first + g.count; ++i) {
        plat::fonts::StrokePoint pt = f.points[i];
        if (pt.x == plat::fonts::PEN_UP) {
            down = false;
            continue;
        }
        long cx = ox + scaled_floor(pt.x, sc.x);
        long cy = oy + scaled_round(pt.y, sc.y);
        if (down) stroke_line(c, px, py, cx, cy);
        else c.plot(cx, cy);
        px = cx;
        py = cy;
        down = true;
    }
}

// Bitmap glyph `code` at size n with the top left of its cell at (ox, oy):
// an n x n square for every set bit.
template <class Canvas>
void bitmap_glyph(Canvas& c, unsigned char code, long n, long ox, long oy) {
    const auto& rows = plat::fonts::bitmap8x8(code);
    for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 8; ++col)
            if (rows[static_cast<std::size_t>(r)] & (0x80 >> col))
                for (long y = oy + r * n; y < oy + (r + 1) * n; ++y)
                    for (long x = ox + col * n; x < ox + (col + 1) * n; ++x) c.plot(x, y);
}

struct Box {
    long l = 0, t = 0, r = -1, b = -1;  // empty when r < l
    void add(long x, long y) {
        if (r < l) { l = r = x; t = b = y; return; }
        l = std::min(l, x); r = std::max(r, x);
        t = std::min(t, y); b = std::max(b, y);
    }
    long pixels() const { return r < l ? 0 : (r - l + 1) * (b - t + 1); }
};

// The box of a stroke glyph's ink relative to its pen position: the box of
// its points, which holds the lines between them.
Box stroke_box(const StrokeFont& f, const plat::fonts::StrokeGlyph& g, const Scale& sc) {
    Box box;
    for (int i = g.first; i < g.first + g.count; ++i) {
        plat::fonts::StrokePoint pt = f.points[i];
        if (pt.x != plat::fonts::PEN_UP)
            box.add(scaled_floor(pt.x, sc.x), scaled_round(pt.y, sc.y));
    }
    return box;
}

// A glyph drawn once at one scale into a mask of its ink (0xFF ink, 0 not),
// cropped to the ink, and kept: drawing it again is a masked copy. Glyphs
// always start on a whole pixel and every step of their drawing depends only
// on differences, so the ink relative to the glyph's origin (the pen position
// on the baseline, or the top left of a bitmap cell) is the same wherever the
// glyph is drawn. Rasterising the glyphs at every call instead (bitmap
// glyphs square by square, stroke glyphs line by line, their ink made anew
// for the spacing) takes a card label from about 60 ns to 900 and self-play
// from over 1,000 matches a second to about 400 (bench/render_bench,
// bench/selfplay_bench.sh); RenderExact's SceneMatchesThePlainAlgorithms
// (tests/platform/test_render_exact.cpp) holds the kept glyphs to hashes
// recorded from straight drawing, at every font, size and screen edge.
struct Raster {
    long left = 0, top = 0;  // of the mask, from the glyph's origin
    long w = 0, h = 0;       // 0 x 0: no ink
    long pitch = 0;          // bytes per mask row: w rounded up to whole 8-byte words
    std::vector<std::uint8_t> mask;
    // What the spacing looks at: per mask row the first column with ink, and
    // per row from the one above the mask to the one below it the last column
    // with ink on that row or a row beside it; -1 where there is none.
    std::vector<std::int16_t> first, reach;
};

// A canvas for the glyph functions that collects what they plot (all of it
// within the box given) into a raster.
class RasterBuilder {
public:
    explicit RasterBuilder(const Box& box)
        : box_(box), w_(box.r - box.l + 1), bits_(static_cast<std::size_t>(box.pixels()), 0) {}

    void plot(long x, long y) {
        bits_[static_cast<std::size_t>((y - box_.t) * w_ + (x - box_.l))] = 0xFF;
    }

    // The raster cropped to the ink.
    Raster finish() const {
        Box ink;
        const long h = box_.b - box_.t + 1;
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w_; ++x)
                if (bits_[static_cast<std::size_t>(y * w_ + x)]) ink.add(x, y);
        Raster r;
        if (ink.pixels() == 0) return r;
        r.left = box_.l + ink.l;
        r.top = box_.t + ink.t;
        r.w = ink.r - ink.l + 1;
        r.h = ink.b - ink.t + 1;
        r.pitch = (r.w + 7) / 8 * 8;
        r.mask.assign(static_cast<std::size_t>(r.pitch * r.h), 0);
        r.first.assign(static_cast<std::size_t>(r.h), -1);
        r.reach.assign(static_cast<std::size_t>(r.h + 2), -1);
        for (long y = 0; y < r.h; ++y) {
            std::uint8_t* row = r.mask.data() + y * r.pitch;
            std::memcpy(row, bits_.data() + (y + ink.t) * w_ + ink.l,
                        static_cast<std::size_t>(r.w));
            std::int16_t& first = r.first[static_cast<std::size_t>(y)];
            std::int16_t last = -1;
            for (long x = 0; x < r.w; ++x) {
                if (!row[x]) continue;
                if (first < 0) first = static_cast<std::int16_t>(x);
                last = static_cast<std::int16_t>(x);
            }
            for (long k = y; k <= y + 2; ++k) {  // rows y - 1 .. y + 1, reach counted from top - 1
                std::int16_t& reach = r.reach[static_cast<std::size_t>(k)];
                reach = std::max(reach, last);
            }
        }
        return r;
    }

private:
    Box box_;
    long w_;
    std::vector<std::uint8_t> bits_;
};

using plat::Painter;

// A raster with its origin at (ox, oy), in the painter's colour.
void paint_raster(Painter& p, const Raster& r, long ox, long oy) {
    if (r.w == 0) return;
    const long x = ox + r.left, y = oy + r.top;
    if (x < 0 || y < 0 || x + r.w > SCREEN_W || y + r.h > SCREEN_H) {
        // Partly off the screen: pixel by pixel, each clipped.
        for (long j = 0; j < r.h; ++j)
            for (long i = 0; i < r.w; ++i)
                if (r.mask[static_cast<std::size_t>(j * r.pitch + i)]) p.plot(x + i, y + j);
        return;
    }
    // Wholly on the screen: eight pixels at a time, each taking the
    // colour where the mask has ink and keeping its own elsewhere. The
    // padding of the mask rows is no ink, so where the row has room for
    // it the padding goes too and changes nothing. The mask is cropped
    // to the ink, so its box is the box of the pixels drawn.
    const std::uint8_t colour = p.colour();
    const std::uint64_t ink = 0x0101010101010101ull * colour;
    const auto words = static_cast<std::size_t>(x + r.pitch <= SCREEN_W ? r.pitch : r.w) / 8 * 8;
    const auto n = static_cast<std::size_t>(r.w);
    std::uint8_t* d = plat::screen().px.data() + y * SCREEN_W + x;
    const std::uint8_t* m = r.mask.data();
    for (long j = 0; j < r.h; ++j, d += SCREEN_W, m += r.pitch) {
        std::size_t i = 0;
        for (; i < words; i += 8) {
            std::uint64_t dv, mv;
            std::memcpy(&dv, d + i, 8);
            std::memcpy(&mv, m + i, 8);
            dv = (dv & ~mv) | (ink & mv);
            std::memcpy(d + i, &dv, 8);
        }
        for (; i < n; ++i)
            if (m[i]) d[i] = colour;
    }
    p.wrote({static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + r.w - 1),
             static_cast<int>(y + r.h - 1)});
}

// The rasters of one font at one scale, made as their characters are first
// drawn. A few faces are kept, the least recently used making way. Glyphs
// larger than the game draws are drawn straight onto the screen each time,
// so the memory kept stays small whatever sizes are asked for.
struct Face {
    const void* font = nullptr;  // the stroke font, or nullptr for the bitmap font
    long key[4] = {};            // the scale: x and y ratios, or the bitmap size
    std::array<std::unique_ptr<Raster>, 256> glyphs;
    std::uint64_t used = 0;      // 0: free
};
constexpr std::size_t KEPT_FACES = 12;
constexpr long MAX_KEPT_GLYPH_PIXELS = 96 * 96;
std::array<Face, KEPT_FACES> faces;
std::uint64_t faces_used = 0;

Face& face_for(const void* font, const long (&key)[4]) {
    Face* oldest = &faces[0];
    for (Face& f : faces) {
        if (f.used != 0 && f.font == font && std::equal(key, key + 4, f.key)) {
            f.used = ++faces_used;
            return f;
        }
        if (f.used < oldest->used) oldest = &f;
    }
    oldest->font = font;
    std::copy(key, key + 4, oldest->key);
    for (auto& g : oldest->glyphs) g.reset();
    oldest->used = ++faces_used;
    return *oldest;
}

// The kept raster of a stroke glyph at the face's scale, made on first use;
// nullptr for a glyph too large to keep, which is drawn straight each time.
const Raster* stroke_raster(Face& face, const StrokeFont& f, unsigned char code, const Scale& sc) {
    std::unique_ptr<Raster>& kept = face.glyphs[code];
    if (!kept) {
        const plat::fonts::StrokeGlyph& g = f.glyphs[code];
        Box box = stroke_box(f, g, sc);
        if (box.pixels() > MAX_KEPT_GLYPH_PIXELS) return nullptr;
        RasterBuilder rb(box);
        if (box.pixels() > 0) stroke_glyph(rb, f, g, sc, 0, 0);
        kept = std::make_unique<Raster>(rb.finish());
    }
    return kept.get();
}

// The least origin at which glyph c keeps one blank pixel between its ink and
// the ink of glyph p at origin po on the same baseline: no pixel of c on the
// row of a pixel of p, or on the row above or below, may stand less than two
// columns to its right.
long clear_of(const Raster& p, long po, const Raster& c) {
    long need = LONG_MIN;
    const long from = std::max(0L, p.top - 1 - c.top), to = std::min(c.h, p.top + p.h + 1 - c.top);
    for (long j = from; j < to; ++j) {
        const std::int16_t cf = c.first[static_cast<std::size_t>(j)];
        const std::int16_t pr = p.reach[static_cast<std::size_t>(c.top + j - (p.top - 1))];
        if (cf >= 0 && pr >= 0) need = std::max(need, po + p.left + pr + 2 - (c.left + cf));
    }
    return need;
}

// A glyph of a text laid out: its code, its origin in pixels from the text's
// left end and its kept raster (nullptr for a glyph too large to keep).
struct Placed {
    unsigned char code;
    long origin;
    const Raster* raster;
};

// Lays out a stroke text, into *placed when it is given, and returns its width.
long lay_out(const plat::DrawState& d, const unsigned char* s, std::vector<Placed>* placed) {
    const StrokeFont& f = stroke_glyphs(d);
    Scale sc = stroke_scale(d);
    Face& face = face_for(&f, {sc.x.num, sc.x.den, sc.y.num, sc.y.den});
    long pen = 0;    // font units from the left of the text
    long moved = 0;  // pixels the spacing has added so far
    const Raster* prev = nullptr;
    long prev_origin = 0;
    for (; *s; ++s) {
        const unsigned char code = *s;
        long origin = scaled_floor(pen, sc.x) + moved;
        pen += f.glyphs[code].advance;
        const Raster* r = stroke_raster(face, f, code, sc);
        if (r == nullptr || plat::fonts::joins_neighbours(code)) {
            // Box drawing joins what stands beside it; a glyph too large to
            // keep has cells wide enough not to need the spacing.
            prev = nullptr;
        } else if (r->w > 0) {
            if (prev != nullptr) {
                const long need = clear_of(*prev, prev_origin, *r);
                if (origin < need) {
                    moved += need - origin;
                    origin = need;
                }
            }
            prev = r;
            prev_origin = origin;
        }
        if (placed) placed->push_back({code, origin, r});
    }
    return scaled_ceil(pen, sc.x) + moved;
}

long stroke_width(const plat::DrawState& d, const unsigned char* s) { return lay_out(d, s, nullptr); }

plat::Rect draw_stroke(const plat::DrawState& d, long x, long y, const unsigned char* s) {
    const StrokeFont& f = stroke_glyphs(d);
    Scale sc = stroke_scale(d);
    static std::vector<Placed> placed;  // kept for its room: one thread draws
    placed.clear();
    long w = lay_out(d, s, &placed), cap = cap_height(sc);
    long left = d.hjust == CENTER_TEXT ? x - w / 2 : d.hjust == RIGHT_TEXT ? x - w : x;
    long base = d.vjust == TOP_TEXT ? y + cap : d.vjust == BOTTOM_TEXT ? y : y + (cap + 1) / 2;

    Painter p(d.colour);
    for (const Placed& g : placed) {
        if (g.raster != nullptr) paint_raster(p, *g.raster, left + g.origin, base);
        else stroke_glyph(p, f, f.glyphs[g.code], sc, left + g.origin, base);
    }
    return p.box();
}

plat::Rect draw_bitmap(const plat::DrawState& d, long x, long y, const unsigned char* s) {
    long n = std::max(d.size, 1), cell = 8 * n;
    long w = cell * static_cast<long>(std::strlen(reinterpret_cast<const char*>(s)));
    long left = d.hjust == CENTER_TEXT ? x - w / 2 : d.hjust == RIGHT_TEXT ? x - w : x;
    long top = d.vjust == TOP_TEXT ? y : d.vjust == BOTTOM_TEXT ? y - cell + 1 : y - cell / 2;

    const bool keep = cell * cell <= MAX_KEPT_GLYPH_PIXELS;
    Face& face = face_for(nullptr, {n, 0, 0, 0});
    Painter p(d.colour);
    for (long cx = left; *s; ++s, cx += cell) {
        if (cx >= SCREEN_W || cx + cell <= 0) continue;
        if (!keep) {
            bitmap_glyph(p, *s, n, cx, top);
            continue;
        }
        std::unique_ptr<Raster>& kept = face.glyphs[*s];
        if (!kept) {
            RasterBuilder rb(Box{0, 0, cell - 1, cell - 1});
            bitmap_glyph(rb, *s, n, 0, 0);
            kept = std::make_unique<Raster>(rb.finish());
        }
        paint_raster(p, *kept, cx, top);
    }
    return p.box();
}

const unsigned char* bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

}  // namespace

// Weak, so that a test program's definition takes its place.
__attribute__((weak)) void plat::text_drawn(const DrawState&, int, int, const char*, const Rect&) {}

// An unknown font is taken as the bitmap font. Sizes run to 10; the bitmap font
// has no user size, so its size is at least 1. Text is always drawn
// horizontally: the game asks for no other direction.
void settextstyle(int font, int, int size) {
    plat::DrawState& d = plat::draw_state();
    d.font = (font == TRIPLEX_FONT || font == SMALL_FONT) ? font : DEFAULT_FONT;
    d.size = std::clamp(size, d.font == DEFAULT_FONT ? 1 : USER_CHAR_SIZE, MAX_SIZE);
}

// A pair with a factor of 0 or below is taken as 1/1; magnification is limited
// to MAX_USER_RATIO.
void setusercharsize(int multx, int divx, int multy, int divy) {
    plat::DrawState& d = plat::draw_state();
    auto set = [](int m, int dv, int& out_m, int& out_d) {
        if (m <= 0 || dv <= 0) m = dv = 1;
        if (m / dv > MAX_USER_RATIO) m = MAX_USER_RATIO * dv;
        out_m = m;
        out_d = dv;
    };
    set(multx, divx, d.user_mx, d.user_dx);
    set(multy, divy, d.user_my, d.user_dy);
}

// Values outside 0..2 leave that direction as it was.
void settextjustify(int horiz, int vert) {
    plat::DrawState& d = plat::draw_state();
    if (horiz >= LEFT_TEXT && horiz <= RIGHT_TEXT) d.hjust = horiz;
    if (vert >= BOTTOM_TEXT && vert <= TOP_TEXT) d.vjust = vert;
}

void outtextxy(int x, int y, const char* text) {
    if (!text || !*text) return;
    const plat::DrawState& d = plat::draw_state();
    const plat::Rect ink =
        stroke_font(d) ? draw_stroke(d, x, y, bytes(text)) : draw_bitmap(d, x, y, bytes(text));
    plat::text_drawn(d, x, y, text, ink);
}

int textwidth(const char* text) {
    if (!text) return 0;
    const plat::DrawState& d = plat::draw_state();
    if (stroke_font(d)) return static_cast<int>(stroke_width(d, bytes(text)));
    return static_cast<int>(8L * std::max(d.size, 1) * static_cast<long>(std::strlen(text)));
}

// The rows one line of text can take: for the stroke fonts from the top of the
// capitals to the bottom of the descenders, for the bitmap font the cell.
int textheight(const char*) {
    const plat::DrawState& d = plat::draw_state();
    if (!stroke_font(d)) return 8 * std::max(d.size, 1);
    Scale sc = stroke_scale(d);
    return static_cast<int>(scaled_round(plat::fonts::DESCENT, sc.y) + cap_height(sc) + 1);
}
