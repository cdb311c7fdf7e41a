// fontconv: turns the Hershey fonts (.jhf files) into the stroke font tables
// that the program carries, so that no font file is read at run time.
//
//   fontconv <directory of the .jhf files> <output .cpp>
//
// Two fonts are written, both indexed by code page 866 bytes:
//   TRIPLEX_STROKES: ASCII from rowmant.jhf (Roman triplex), Cyrillic from cyrillic.jhf
//                    drawn heavier (see embolden);
//   SMALL_STROKES:   ASCII from rowmans.jhf (Roman simplex), Cyrillic from cyrillic.jhf
//                    drawn lighter (see lighten) and a space as wide as a letter.
// cyrillic.jhf is the only Hershey Cyrillic file with all 32 letters of each case
// (cyrilc_1.jhf lacks Ъ Ы Ь Э Ю Я); both are complex designs, with doubled strokes
// and serifs. The letters it gets wrong are put right here: its lower case э is a
// copy of the capital, its capital Й has no breve, and it has no Ё or ё. Box
// drawing (0xB0..0xDF) is drawn from plain strokes. Every other code is a blank
// as wide as a space.
//
// Coordinates are written in font units relative to the glyph: x from the left of
// its cell, y from the baseline, downwards. Capitals reach y = -21, descenders y = 7.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Pt {
    int x, y;
    bool operator==(const Pt&) const = default;
};
using Stroke = std::vector<Pt>;

// A glyph in the file's own coordinates: x around the glyph's centre, y down,
// capitals from -12 to the baseline at 9.
struct Glyph {
    int left = 0, right = 0;
    std::vector<Stroke> strokes;
    bool operator==(const Glyph&) const = default;
};

constexpr int BASELINE = 9;   // file y of the baseline
constexpr int CAP_TOP = -12;  // file y of the top of the capitals
constexpr int X_TOP = -5;     // file y of the top of the lower case letters
constexpr int FIRST_SLOT = 32;
constexpr int SLOTS = 96;     // a .jhf file holds the glyphs of ASCII 32..127 in order

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "fontconv: " << what << '\n';
    std::exit(1);
}

struct Box {
    int x0 = 1000, y0 = 1000, x1 = -1000, y1 = -1000;
    bool empty() const { return x1 < x0; }
};

Box ink(const Glyph& g) {
    Box b;
    for (const Stroke& s : g.strokes)
        for (Pt p : s) {
            b.x0 = std::min(b.x0, p.x); b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x); b.y1 = std::max(b.y1, p.y);
        }
    return b;
}

// A .jhf record: a 5-character number, a 3-character count of coordinate pairs
// (the left and right edge counted as the first pair), then the pairs, each
// coordinate a character whose code less 'R' is the value; " R" lifts the pen.
// Long records continue on the following lines.
std::vector<Glyph> read_jhf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path +
             ": the Hershey fonts come from the Debian package hershey-fonts-data "
             "(apt-get install hershey-fonts-data)");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::vector<Glyph> out;
    for (std::size_t i = 0; i < lines.size();) {
        std::string rec = lines[i++];
        if (rec.find_first_not_of(' ') == std::string::npos) continue;
        if (rec.size() < 10) fail(path + ": record too short on line " + std::to_string(i));
        int pairs = 0;
        try {
            pairs = std::stoi(rec.substr(5, 3));
        } catch (...) {
            fail(path + ": bad count on line " + std::to_string(i));
        }
        std::string body = rec.substr(8);
        while (body.size() < static_cast<std::size_t>(2 * pairs) && i < lines.size())
            body += lines[i++];
        if (pairs < 1 || body.size() < static_cast<std::size_t>(2 * pairs))
            fail(path + ": glyph " + std::to_string(out.size()) + " is cut short");
        Glyph g;
        g.left = body[0] - 'R';
        g.right = body[1] - 'R';
        g.strokes.emplace_back();
        for (int k = 1; k < pairs; ++k) {
            char a = body[static_cast<std::size_t>(2 * k)];
            char b = body[static_cast<std::size_t>(2 * k + 1)];
            if (a == ' ' && b == 'R') {
                g.strokes.emplace_back();
                continue;
            }
            g.strokes.back().push_back({a - 'R', b - 'R'});
        }
        std::erase_if(g.strokes, [](const Stroke& s) { return s.empty(); });
        out.push_back(std::move(g));
    }
    if (out.size() != SLOTS)
        fail(path + ": expected " + std::to_string(SLOTS) + " glyphs, found " +
             std::to_string(out.size()));
    return out;
}

// Every glyph's ink must lie inside its cell, [left, right): text measured by
// its advance then holds all its ink. A few glyphs of the files touch their right
// edge, and rowmant's J has no width at all.
void fit_cell(Glyph& g) {
    Box b = ink(g);
    if (b.empty()) return;
    if (g.right - g.left <= b.x1 - b.x0) {
        g.left = b.x0 - 2;
        g.right = b.x1 + 2;
        return;
    }
    g.left = std::min(g.left, b.x0);
    g.right = std::max(g.right, b.x1 + 1);
}

Glyph& slot(std::vector<Glyph>& font, char c) {
    return font[static_cast<std::size_t>(static_cast<unsigned char>(c) - FIRST_SLOT)];
}

Glyph shifted(Glyph g, int dx, int dy) {
    for (Stroke& s : g.strokes)
        for (Pt& p : s) { p.x += dx; p.y += dy; }
    return g;
}

void add_strokes(Glyph& to, const Glyph& from) {
    to.strokes.insert(to.strokes.end(), from.strokes.begin(), from.strokes.end());
}

// Two dots over a letter, centred on the letter's ink, `gap` apart, at height y.
Glyph with_dots(Glyph g, const Glyph& dot, int gap, int y) {
    Box b = ink(g), d = ink(dot);
    int cx = (b.x0 + b.x1) / 2, dcx = (d.x0 + d.x1) / 2, dcy = (d.y0 + d.y1) / 2;
    add_strokes(g, shifted(dot, cx - gap / 2 - dcx, y - dcy));
    add_strokes(g, shifted(dot, cx + gap - gap / 2 - dcx, y - dcy));
    return g;
}

double distance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct Near {
    double x, y, d;  // the nearest point and its distance
};

Near nearest(Pt p, Pt a, Pt b) {
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    double x = a.x + t * dx, y = a.y + t * dy;
    return {x, y, std::hypot(p.x - x, p.y - y)};
}

// The point of the stroke nearest to p.
Near nearest(Pt p, const Stroke& s) {
    if (s.size() == 1) return {double(s[0].x), double(s[0].y), distance(p, s[0])};
    Near best{0, 0, 1e9};
    for (std::size_t i = 1; i < s.size(); ++i) {
        Near n = nearest(p, s[i - 1], s[i]);
        if (n.d < best.d) best = n;
    }
    return best;
}

double distance(Pt p, Pt a, Pt b) { return nearest(p, a, b).d; }
double distance(Pt p, const Stroke& s) { return nearest(p, s).d; }

// The complex design draws a heavy stroke as two lines one unit apart: the
// shorter of the two lies wholly within 1.5 units of the longer.
bool doubles(const Stroke& s, const Stroke& t) {
    return std::ranges::all_of(s, [&](Pt p) { return distance(p, t) <= 1.5; });
}

double length(const Stroke& s) {
    double sum = 0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += distance(s[i - 1], s[i]);
    return sum;
}

// A hook or a ball at the start of a stroke: its first points go out and come
// back to where it started, without leaving the band of the capitals (the
// tails of ц and щ below the baseline are drawn the same way and stay).
bool hook_at_start(const Stroke& s, std::size_t& cut) {
    for (std::size_t k = 2; k <= 5 && k + 1 < s.size(); ++k) {
        double out = 0;
        bool inside = true;
        for (std::size_t i = 1; i < k; ++i) {
            out = std::max(out, distance(s[0], s[i]));
            inside = inside && s[i].y >= CAP_TOP && s[i].y <= BASELINE;
        }
        if (inside && distance(s[0], s[k]) <= 1.5 && out >= 1.5) {
            cut = k;
            return true;
        }
    }
    return false;
}

// A flick: a stroke that turns back on itself after its farthest point from
// where it starts (the curled ends of the arms of К and Ж). A tail of at most
// 6 units that stays within 4 units of that point is cut off; a bowl that
// comes round (ф) goes farther and stays whole.
void trim_flick(Stroke& s) {
    std::size_t far = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (distance(s[0], s[i]) > distance(s[0], s[far])) far = i;
    if (far == 0 || far + 1 >= s.size()) return;
    Stroke tail(s.begin() + static_cast<long>(far), s.end());
    bool close = std::ranges::all_of(tail, [&](Pt p) { return distance(p, s[far]) <= 4; });
    if (close && length(tail) <= 6) s.resize(far + 1);
}

// A bar that runs on a few units past the end of a stem is cut back to the stem.
void trim_overhang(Stroke& s, const std::vector<Stroke>& all) {
    if (s.size() < 2 || s[0].y != s[1].y) return;
    for (const Stroke& t : all) {
        if (&t == &s) continue;
        for (Pt e : {t.front(), t.back()}) {
            bool between = (e.x - s[0].x) * (e.x - s[1].x) < 0;
            if (e.y == s[0].y && between && std::abs(e.x - s[0].x) <= 4) {
                s[0].x = e.x;
                return;
            }
        }
    }
}

// The complex Cyrillic drawn lighter, to sit with the simplex letters of the small
// font: the second line of every doubled stroke, the serifs across the ends of
// stems, the hooks, balls and curls at the ends of strokes and the ends of bars
// that run past a stem are taken out.
Glyph lighten(Glyph g) {
    for (Stroke& s : g.strokes)
        for (int end = 0; end < 2; ++end) {
            std::size_t cut = 0;
            while (s.size() > 3 && hook_at_start(s, cut)) s.erase(s.begin(), s.begin() + static_cast<long>(cut));
            trim_flick(s);
            std::reverse(s.begin(), s.end());
        }

    std::vector<std::size_t> order(g.strokes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return length(g.strokes[a]) > length(g.strokes[b]);
    });
    std::vector<bool> keep(g.strokes.size(), false);
    for (std::size_t i : order) {
        bool doubled = false;
        for (std::size_t j = 0; j < keep.size() && !doubled; ++j)
            doubled = keep[j] && doubles(g.strokes[i], g.strokes[j]);
        keep[i] = !doubled;
    }
    std::vector<Stroke> kept;
    for (std::size_t i = 0; i < keep.size(); ++i)
        if (keep[i]) kept.push_back(g.strokes[i]);

    // A serif: a short straight stroke, across or along, with the end of
    // another stroke inside it.
    auto serif = [&](const Stroke& s) {
        if (s.size() != 2 || (s[0].x != s[1].x && s[0].y != s[1].y) || distance(s[0], s[1]) > 8)
            return false;
        for (const Stroke& t : kept)
            for (Pt p : {t.front(), t.back()})
                if (&t != &s && p != s[0] && p != s[1] && distance(p, s[0], s[1]) == 0) return true;
        return false;
    };
    g.strokes.clear();
    for (const Stroke& s : kept)
        if (!serif(s)) g.strokes.push_back(s);
    for (Stroke& s : g.strokes)
        for (int end = 0; end < 2; ++end) {
            trim_overhang(s, g.strokes);
            std::reverse(s.begin(), s.end());
        }
    return g;
}

// The complex Cyrillic drawn heavier, to sit with the triplex letters: beside
// the second line of every doubled stroke a third, one unit farther out.
Glyph embolden(Glyph g) {
    std::vector<Stroke> extra;
    for (std::size_t i = 0; i < g.strokes.size(); ++i) {
        const Stroke& s = g.strokes[i];
        for (std::size_t j = 0; j < g.strokes.size(); ++j) {
            const Stroke& t = g.strokes[j];
            bool longer = length(t) > length(s) || (length(t) == length(s) && j < i);
            if (i == j || !longer || !doubles(s, t)) continue;
            Stroke third;
            for (Pt p : s) {
                Near n = nearest(p, t);
                third.push_back({2 * p.x - static_cast<int>(std::lround(n.x)),
                                 2 * p.y - static_cast<int>(std::lround(n.y))});
            }
            extra.push_back(third);
            break;
        }
    }
    g.strokes.insert(g.strokes.end(), extra.begin(), extra.end());
    return g;
}

// The marks that stand apart from the body of a letter: the dot under ! and ?
// and the breve over Й and й. The small font is drawn at a third of a pixel
// per unit (size 5, and the triplex font at half size), where the simplex !
// and ? end their stroke 5 units above the dot and the breve sits 3 units
// above the letter: rounded to pixels they join, and ! reads as l. Their
// light glyphs keep the gaps below clear, so that a blank row stays between
// the parts down to a quarter of a pixel per unit (the breve to a third: more
// would lift Й too far above the capitals).
constexpr int DOT_GAP = 8;
constexpr int BREVE_GAP = 6;

Box ink(const Stroke& s) { return ink(Glyph{0, 0, {s}}); }

// A stroke that lies wholly above (or below) the given file y.
bool above(const Stroke& s, int y) {
    return std::ranges::all_of(s, [y](Pt p) { return p.y < y; });
}
bool below(const Stroke& s, int y) {
    return std::ranges::all_of(s, [y](Pt p) { return p.y > y; });
}

// ! and ?: the stroke above the full stop ends DOT_GAP units above the dot
// (the full stop is the stroke wholly below the top of the lower case letters).
void clear_above_dot(Glyph& g) {
    std::optional<int> dot_top;
    for (const Stroke& s : g.strokes)
        if (below(s, X_TOP)) dot_top = std::min(dot_top.value_or(BASELINE), ink(s).y0);
    if (!dot_top) fail("no full stop found under ! or ?");
    for (Stroke& s : g.strokes) {
        if (below(s, X_TOP)) continue;
        for (Pt& p : s) p.y = std::min(p.y, *dot_top - DOT_GAP);
        s.erase(std::unique(s.begin(), s.end()), s.end());
    }
}

// Й and й: the breve (the strokes above the top of the letter's body) is
// raised until BREVE_GAP units separate it from the body.
void clear_below_breve(Glyph& g, int body_top) {
    std::optional<int> breve_bottom;
    for (const Stroke& s : g.strokes)
        if (above(s, body_top))
            breve_bottom = std::max(breve_bottom.value_or(CAP_TOP * 3), ink(s).y1);
    if (!breve_bottom) fail("no breve found on Й or й");
    const int lift = *breve_bottom - (body_top - BREVE_GAP);
    for (Stroke& s : g.strokes)
        if (lift > 0 && above(s, body_top))
            for (Pt& p : s) p.y -= lift;
}

// Ё and ё: Е and е with two dots, made of a full stop.
Glyph capital_yo(const Glyph& e, const Glyph& dot) { return with_dots(e, dot, 8, CAP_TOP - 4); }
Glyph small_yo(const Glyph& e, const Glyph& dot) { return with_dots(e, dot, 7, X_TOP - 5); }

// The Cyrillic letters of cyrillic.jhf sit in the ASCII slots of a phonetic
// keyboard layout. In code page 866 order: А..Я at 0x80..0x9F, а..п at
// 0xA0..0xAF, р..я at 0xE0..0xEF.
constexpr const char* CAPITAL_SLOTS = "ABVGD[HZIEKLMNOPRSTYFX`JQW]$_CU^";
constexpr const char* SMALL_SLOTS = "abvgd{hzieklmnoprstyfx%jqw|&~cu}";

std::map<int, Glyph> cyrillic_letters(const std::string& dir) {
    std::vector<Glyph> cyr = read_jhf(dir + "/cyrillic.jhf");
    for (Glyph& g : cyr) fit_cell(g);
    std::map<int, Glyph> out;
    for (int i = 0; i < 32; ++i) {
        out[0x80 + i] = slot(cyr, CAPITAL_SLOTS[i]);
        out[(i < 16 ? 0xA0 : 0xE0 - 16) + i] = slot(cyr, SMALL_SLOTS[i]);
    }

    // э: the file repeats the capital in its place. The lower case letter is с
    // turned round, with the bar of Э across its middle.
    Glyph& e_small = out[0xED];
    if (e_small == out[0x9D]) {
        Glyph g = slot(cyr, 's');
        for (Stroke& s : g.strokes)
            for (Pt& p : s) p.x = -p.x;
        g.left = -slot(cyr, 's').right;
        g.right = -slot(cyr, 's').left;
        int mid = (X_TOP + BASELINE) / 2;
        g.strokes.push_back({{-2, mid}, {ink(g).x1 - 1, mid}});
        e_small = g;
    }

    // Й: the capital lacks its breve; it takes the breve of й, raised by the
    // difference between the capitals and the lower case.
    Glyph& short_i = out[0x89];
    if (ink(short_i).y0 >= CAP_TOP) {
        const Glyph& small = out[0xA9];
        Glyph breve;
        for (const Stroke& s : small.strokes) {
            bool above = true;
            for (Pt p : s) above = above && p.y < X_TOP;
            if (above) breve.strokes.push_back(s);
        }
        if (breve.strokes.empty()) fail("cyrillic.jhf: no breve found on й");
        Box cap = ink(short_i), br = ink(breve);
        int dx = (cap.x0 + cap.x1) / 2 - (br.x0 + br.x1) / 2;
        add_strokes(short_i, shifted(breve, dx, CAP_TOP - X_TOP - 1));
    }

    const Glyph& dot = slot(cyr, '.');
    out[0xF0] = capital_yo(out[0x85], dot);
    out[0xF1] = small_yo(out[0xA5], dot);
    for (auto& entry : out) fit_cell(entry.second);
    return out;
}

// Box drawing, 0xB0..0xDF: arms from the middle of the cell to its edges, each
// none, single or double (digits 0, 1, 2 for up, down, left, right), then the
// shades and blocks, drawn as rows of strokes.
constexpr const char* BOX_ARMS[] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // B3..BA
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // BB..C2
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // C3..CA
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // CB..D2
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // D3..DA
};

Glyph box_glyph(int code) {
    constexpr int L = -10, R = 10, TOP = -16, BOTTOM = 16, MID = -2, GAP = 2;
    Glyph g;
    g.left = L;
    g.right = R;
    auto rows = [&](int x0, int x1, int y0, int y1, int step) {
        for (int y = y0; y <= y1; y += step) g.strokes.push_back({{x0, y}, {x1, y}});
    };
    if (code <= 0xB2) {  // light, medium and dark shade
        rows(L, R - 1, TOP, BOTTOM, 6 - 2 * (code - 0xB0));
        return g;
    }
    switch (code) {
        case 0xDB: rows(L, R - 1, TOP, BOTTOM, 1); return g;  // full block
        case 0xDC: rows(L, R - 1, MID, BOTTOM, 1); return g;  // lower half
        case 0xDD: rows(L, 0, TOP, BOTTOM, 1); return g;      // left half
        case 0xDE: rows(0, R - 1, TOP, BOTTOM, 1); return g;  // right half
        case 0xDF: rows(L, R - 1, TOP, MID, 1); return g;     // upper half
        default: break;
    }
    const char* arms = BOX_ARMS[code - 0xB3];
    auto arm = [&](char kind, Pt from, Pt to, bool vertical) {
        if (kind == '1') g.strokes.push_back({from, to});
        if (kind == '2')
            for (int off : {-GAP, GAP}) {
                Pt a = from, b = to;
                (vertical ? a.x : a.y) += off;
                (vertical ? b.x : b.y) += off;
                g.strokes.push_back({a, b});
            }
    };
    arm(arms[0], {0, MID}, {0, TOP}, true);
    arm(arms[1], {0, MID}, {0, BOTTOM}, true);
    arm(arms[2], {0, MID}, {L, MID}, false);
    arm(arms[3], {0, MID}, {R, MID}, false);
    return g;
}

// Cyrillic letters of the same shape as a Latin one.
constexpr std::pair<int, char> SAME_AS_LATIN[] = {
    {0x80, 'A'}, {0x82, 'B'}, {0x85, 'E'}, {0x8A, 'K'}, {0x8C, 'M'}, {0x8D, 'H'},
    {0x8E, 'O'}, {0x90, 'P'}, {0x91, 'C'}, {0x92, 'T'}, {0x95, 'X'},
    {0xA0, 'a'}, {0xA5, 'e'}, {0xAE, 'o'}, {0xE0, 'p'}, {0xE1, 'c'}, {0xE3, 'y'}, {0xE5, 'x'},
};

// One font: the ASCII letters of `latin`, the Cyrillic drawn light (the small
// font) or heavy (the triplex font), box drawing, and a space of `space` units
// (0: the file's own).
std::array<std::optional<Glyph>, 256> build_font(const std::string& dir, const std::string& latin,
                                                 const std::map<int, Glyph>& cyrillic, bool light,
                                                 int space) {
    std::vector<Glyph> ascii = read_jhf(dir + "/" + latin);
    std::array<std::optional<Glyph>, 256> font;
    for (int i = 0; i < SLOTS; ++i) {
        Glyph g = ascii[static_cast<std::size_t>(i)];
        fit_cell(g);
        font[static_cast<std::size_t>(FIRST_SLOT + i)] = g;
    }
    for (const auto& [code, g] : cyrillic) {
        Glyph letter = light ? lighten(g) : embolden(g);
        fit_cell(letter);
        font[static_cast<std::size_t>(code)] = letter;
    }
    if (light) {
        // Letters that look the same as Latin ones take the simplex Latin glyph,
        // so that the two alphabets match where they meet.
        for (auto [code, latin_letter] : SAME_AS_LATIN)
            font[static_cast<std::size_t>(code)] = *font[static_cast<unsigned char>(latin_letter)];
        const Glyph& dot = *font['.'];
        font[0xF0] = capital_yo(*font[0x85], dot);
        font[0xF1] = small_yo(*font[0xA5], dot);

        // The light з keeps too little of its shape at the small size; the light
        // capital, brought down to the height of the lower case and made a
        // little narrower, reads better.
        constexpr double down = double(BASELINE - X_TOP) / (BASELINE - CAP_TOP);
        Glyph z = *font[0x87];
        for (Stroke& s : z.strokes)
            for (Pt& p : s) {
                p.x = static_cast<int>(std::lround(p.x * 0.9));
                p.y = BASELINE - static_cast<int>(std::lround((BASELINE - p.y) * down));
            }
        z.left = font[0xA7]->left;
        z.right = font[0xA7]->right;
        fit_cell(z);
        font[0xA7] = z;

        clear_above_dot(*font['!']);
        clear_above_dot(*font['?']);
        clear_below_breve(*font[0x89], CAP_TOP);
        clear_below_breve(*font[0xA9], X_TOP);
    }
    for (int code = 0xB0; code <= 0xDF; ++code) font[static_cast<std::size_t>(code)] = box_glyph(code);
    if (space > 0) {
        font[' ']->left = -space / 2;
        font[' ']->right = space - space / 2;
    }
    return font;
}

void write_font(std::ostream& out, const std::string& name,
                const std::array<std::optional<Glyph>, 256>& font) {
    const Glyph& space = *font[' '];
    std::ostringstream points, glyphs;
    int count = 0;
    for (int code = 0; code < 256; ++code) {
        const std::optional<Glyph>& g = font[static_cast<std::size_t>(code)];
        int first = count;
        int advance = (g ? g->right - g->left : space.right - space.left);
        if (g) {
            bool pen_up = false;
            for (const Stroke& s : g->strokes) {
                if (pen_up) { points << "{PEN_UP,0},"; ++count; }
                for (Pt p : s) {
                    points << '{' << p.x - g->left << ',' << p.y - BASELINE << "},";
                    ++count;
                }
                pen_up = true;
            }
            points << '\n';
        }
        if (advance < 0 || advance > 255) fail(name + ": glyph too wide");
        if (count > 65535) fail(name + ": too many points");
        char label[16];
        std::snprintf(label, sizeof label, "0x%02X", code);
        glyphs << "    {" << advance << ", " << first << ", " << count - first << "},  // " << label
               << '\n';
    }
    out << "constexpr StrokePoint " << name << "_POINTS[] = {\n" << points.str() << "};\n\n";
    out << "constexpr StrokeGlyph " << name << "_GLYPHS[256] = {\n" << glyphs.str() << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) fail("usage: fontconv <directory of the .jhf files> <output .cpp>");
    const std::string dir = argv[1];
    std::map<int, Glyph> cyrillic = cyrillic_letters(dir);
    // The small font's texts are laid out in columns by spaces (the table of
    // players, the menu's labels of 20 characters), which needs a space about as
    // wide as a letter: 24 units instead of the file's 16.
    auto triplex = build_font(dir, "rowmant.jhf", cyrillic, false, 0);
    auto small = build_font(dir, "rowmans.jhf", cyrillic, true, 24);

    std::ostringstream out;
    out << "// Written by tools/fontconv from the Hershey fonts (data/fonts/HERSHEY-CREDITS.txt).\n"
           "// The build writes this file anew; do not edit it.\n"
           "#include \"platform/fonts/fonts.h\"\n\n"
           "namespace plat::fonts {\n"
           "namespace {\n\n";
    write_font(out, "TRIPLEX", triplex);
    write_font(out, "SMALL", small);
    out << "}  // namespace\n\n"
           "const StrokeFont TRIPLEX_STROKES{TRIPLEX_GLYPHS, TRIPLEX_POINTS};\n"
           "const StrokeFont SMALL_STROKES{SMALL_GLYPHS, SMALL_POINTS};\n\n"
           "}  // namespace plat::fonts\n";

    // Written whole or not at all, so that a failed run leaves no half a table.
    const std::string path = argv[2], tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary);
        f << out.str();
        if (!f) fail("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot write " + path);
    return 0;
}
