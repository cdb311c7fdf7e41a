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
#include <algorithm>
#include <cstring>

#include "platform/draw_state.h"
#include "platform/fonts/fonts.h"
#include "platform/graph.h"
#include "platform/surface.h"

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

long stroke_width(const plat::DrawState& d, const unsigned char* s) {
    const StrokeFont& f = stroke_glyphs(d);
    long units = 0;
    for (; *s; ++s) units += f.glyphs[*s].advance;
    return scaled_ceil(units, stroke_scale(d).x);
}

// Height of the capitals above the baseline, in pixels.
long cap_height(const Scale& sc) { return -scaled_round(plat::fonts::CAP_TOP, sc.y); }

// Pixels in the current colour, clipped to the screen, and the box around them.
class Painter {
public:
    explicit Painter(int colour) : colour_(static_cast<std::uint8_t>(colour & 15)) {}
    ~Painter() { plat::screen().touch(drawn_); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void plot(long x, long y) {
        if (x < 0 || y < 0 || x >= SCREEN_W || y >= SCREEN_H) return;
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        plat::screen().px[static_cast<std::size_t>(iy * SCREEN_W + ix)] = colour_;
        drawn_.add({ix, iy, ix, iy});
    }
    void fill(long x, long y, long w, long h) {
        long x0 = std::max(x, 0L), y0 = std::max(y, 0L);
        long x1 = std::min(x + w, static_cast<long>(SCREEN_W));
        long y1 = std::min(y + h, static_cast<long>(SCREEN_H));
        for (long yy = y0; yy < y1; ++yy)
            for (long xx = x0; xx < x1; ++xx) plot(xx, yy);
    }
    // Both end points included.
    void line(long x0, long y0, long x1, long y1) {
        long dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
        long dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
        long err = dx + dy;
        for (;;) {
            plot(x0, y0);
            if (x0 == x1 && y0 == y1) return;
            long e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
        }
    }

private:
    std::uint8_t colour_;
    plat::Rect drawn_;
};

void draw_stroke(const plat::DrawState& d, long x, long y, const unsigned char* s) {
    const StrokeFont& f = stroke_glyphs(d);
    Scale sc = stroke_scale(d);
    long w = stroke_width(d, s), cap = cap_height(sc);
    long left = d.hjust == CENTER_TEXT ? x - w / 2 : d.hjust == RIGHT_TEXT ? x - w : x;
    long base = d.vjust == TOP_TEXT ? y + cap : d.vjust == BOTTOM_TEXT ? y : y + (cap + 1) / 2;

    Painter p(d.colour);
    long pen = 0;  // font units from the left of the text
    for (; *s; ++s) {
        const plat::fonts::StrokeGlyph& g = f.glyphs[*s];
        long origin = left + scaled_floor(pen, sc.x);
        bool down = false;
        long px = 0, py = 0;
        for (int i = g.first; i < g.first + g.count; ++i) {
            plat::fonts::StrokePoint pt = f.points[i];
            if (pt.x == plat::fonts::PEN_UP) {
                down = false;
                continue;
            }
            long cx = origin + scaled_floor(pt.x, sc.x);
            long cy = base + scaled_round(pt.y, sc.y);
            if (down) p.line(px, py, cx, cy);
            else p.plot(cx, cy);
            px = cx;
            py = cy;
            down = true;
        }
        pen += g.advance;
    }
}

void draw_bitmap(const plat::DrawState& d, long x, long y, const unsigned char* s) {
    long n = std::max(d.size, 1), cell = 8 * n;
    long w = cell * static_cast<long>(std::strlen(reinterpret_cast<const char*>(s)));
    long left = d.hjust == CENTER_TEXT ? x - w / 2 : d.hjust == RIGHT_TEXT ? x - w : x;
    long top = d.vjust == TOP_TEXT ? y : d.vjust == BOTTOM_TEXT ? y - cell + 1 : y - cell / 2;

    Painter p(d.colour);
    for (long cx = left; *s; ++s, cx += cell) {
        if (cx >= SCREEN_W || cx + cell <= 0) continue;
        const auto& rows = plat::fonts::bitmap8x8(*s);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (rows[static_cast<std::size_t>(r)] & (0x80 >> c)) p.fill(cx + c * n, top + r * n, n, n);
    }
}

const unsigned char* bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

}  // namespace

// An unknown font is taken as the bitmap font. Sizes run to 10; the bitmap font
// has no user size, so its size is at least 1.
void settextstyle(int font, int direction, int size) {
    plat::DrawState& d = plat::draw_state();
    d.font = (font == TRIPLEX_FONT || font == SMALL_FONT) ? font : DEFAULT_FONT;
    d.direction = direction;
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
    if (stroke_font(d)) draw_stroke(d, x, y, bytes(text));
    else draw_bitmap(d, x, y, bytes(text));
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
