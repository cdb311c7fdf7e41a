// Every text the game draws must read as its letters, at the font, size and
// place it is drawn in: no two neighbouring glyphs touch (side by side or
// corner to corner, where a reader would see one letter), and no text
// touches the edge of the box, bar or card it stands in. The texts are taken
// from the game's own drawing: a self-play run that opens every window, in
// a game directory of its own, records each text as it is drawn with the
// screen around it just after (platform/text_log.h). The run is played in
// both languages; the English texts are then measured against the boxes of
// the Russian ones (the fit check, below) and their characters looked up in
// the fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/bot.h"
#include "app/busy_window.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/run_options.h"
#include "app/startup.h"
#include "state/texts.h"
#include "display/cards.h"
#include "display/level_label.h"
#include "state/level.h"
#include "engine/continue.h"
#include "engine/deal.h"
#include "rules/pack.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/core.h"
#include "platform/cp866.h"
#include "platform/draw_state.h"
#include "platform/fonts/fonts.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/png_writer.h"
#include "platform/keys.h"
#include "platform/surface.h"
#include "tests/support/text_seam.h"
#include "records/newplayer.h"
#include "records/records_file.h"
#include "recfiles/safe_save.h"
#include "records/signin.h"
#include "records/topten.h"
#include "tests/app/test_startup_steps.h"
#include "tests/support/game_fixture.h"
#include "ui/menu.h"
#include "toolkit/popup.h"
#include "ui/sound_exit.h"
#include "toolkit/waits.h"

namespace {

using Pixel = std::pair<int, int>;  // x, y

// ---------------------------------------------------------------------------
// The record of the texts drawn, filled through outtextxy's watcher.

struct DrawnText {
    std::string text;  // code page 866
    plat::DrawState state;
    int x = 0, y = 0;  // the point outtextxy was given
    plat::Rect ink;    // the box around the pixels it drew (empty: none on the screen)
    // The screen, row by row, in the ink's box grown by one pixel on each side
    // (clipped to the screen), just after the text was drawn.
    plat::Rect around;
    std::vector<std::uint8_t> pixels;
    std::array<std::uint8_t, 16> palette{};  // the hardware colour each index showed then
    Wait wait = Wait::None;                  // the wait in charge as it was drawn
};

std::vector<DrawnText>* text_log = nullptr;

void note_text(const plat::DrawState& d, int x, int y, const char* text, const plat::Rect& ink) {
    DrawnText t{text, d, x, y, ink, {}, {}, plat::screen().palette, WAITING};
    if (!ink.empty()) {
        t.around = {std::max(ink.l - 1, 0), std::max(ink.t - 1, 0),
                    std::min(ink.r + 1, SCREEN_W - 1), std::min(ink.b + 1, SCREEN_H - 1)};
        for (int row = t.around.t; row <= t.around.b; ++row)
            for (int col = t.around.l; col <= t.around.r; ++col)
                t.pixels.push_back(plat::screen().at(col, row));
    }
    text_log->push_back(std::move(t));
}

// Starts the record into *log, or stops it (nullptr).
void log_texts(std::vector<DrawnText>* log) {
    text_log = log;
    plat::watch_texts(log ? note_text : nullptr);
}

// ---------------------------------------------------------------------------
// The checks, on texts drawn again alone on a cleared screen.

// The pixels a text draws in a drawing state at a point.
std::vector<Pixel> ink_of(const std::string& text, const plat::DrawState& state, int x, int y) {
    plat::Surface& s = plat::screen();
    s.px.fill(0);
    plat::draw_state() = state;
    setcolor(15);
    outtextxy(x, y, text.c_str());
    std::vector<Pixel> out;
    for (int py = 0; py < SCREEN_H; ++py)
        for (int px = 0; px < SCREEN_W; ++px)
            if (s.at(px, py) != 0) out.push_back({px, py});
    return out;
}

// A set of pixels to look up.
struct Mask {
    std::vector<bool> on = std::vector<bool>(SCREEN_W * SCREEN_H, false);
    explicit Mask(const std::vector<Pixel>& pixels) {
        for (auto [x, y] : pixels) on[static_cast<std::size_t>(y * SCREEN_W + x)] = true;
    }
    bool has(int x, int y) const {
        return x >= 0 && y >= 0 && x < SCREEN_W && y < SCREEN_H &&
               on[static_cast<std::size_t>(y * SCREEN_W + x)];
    }
    // A pixel of the mask is p itself or one of its eight neighbours.
    bool touches(Pixel p) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (has(p.first + dx, p.second + dy)) return true;
        return false;
    }
};

std::string utf8(const std::string& cp866_text) { return cp866::to_utf8(cp866_text); }

std::string style_of(const plat::DrawState& st) {
    std::ostringstream os;
    os << "font " << st.font << " size " << st.size;
    if (st.font != DEFAULT_FONT && st.size == USER_CHAR_SIZE)
        os << " (" << st.user_mx << "/" << st.user_dx << " x " << st.user_my << "/" << st.user_dy
           << ")";
    return os.str();
}

// The pairs of neighbouring glyphs of a text (the next glyph with ink, across
// spaces) that share or touch a pixel. Each glyph's pixels are what the text
// up to it draws beyond the text before it: a glyph starts where the ones
// before it put it, whatever follows.
std::vector<std::string> touching_glyphs(const std::string& text, plat::DrawState st) {
    st.hjust = LEFT_TEXT;
    std::vector<std::string> out;
    std::vector<Pixel> before;
    std::vector<Pixel> last_glyph;
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::vector<Pixel> upto = ink_of(text.substr(0, i + 1), st, 4, 175);
        const Mask drawn_before(before);
        std::vector<Pixel> glyph;
        for (Pixel p : upto)
            if (!drawn_before.has(p.first, p.second)) glyph.push_back(p);
        const bool inked = !ink_of(text.substr(i, 1), st, 4, 175).empty();
        if (inked && glyph.empty()) {
            out.push_back(utf8(text.substr(i, 1)) + " is drawn over the glyphs before it");
        } else if (!glyph.empty()) {
            const Mask previous(last_glyph);
            if (!last_glyph.empty() &&
                std::ranges::any_of(glyph, [&](Pixel p) { return previous.touches(p); }))
                out.push_back(utf8(text.substr(last, 1)) + " and " + utf8(text.substr(i, 1)) +
                              " touch");
            last_glyph = glyph;
            last = i;
        }
        before = upto;
    }
    return out;
}

// The pixels a logged text drew, found by drawing it again alone in its
// state at its point: it draws only within the box the log gives.
std::vector<Pixel> ink_again(const DrawnText& t) {
    std::vector<Pixel> out;
    if (t.ink.empty()) return out;
    plat::Surface& s = plat::screen();
    for (int y = t.ink.t; y <= t.ink.b; ++y)
        std::fill_n(s.px.begin() + y * SCREEN_W + t.ink.l, t.ink.r - t.ink.l + 1, 0);
    plat::draw_state() = t.state;
    setcolor(15);
    outtextxy(t.x, t.y, t.text.c_str());
    for (int y = t.ink.t; y <= t.ink.b; ++y)
        for (int x = t.ink.l; x <= t.ink.r; ++x)
            if (s.at(x, y) != 0) out.push_back({x, y});
    return out;
}

// Which logged text last drew each pixel of the screen (-1: none), with the
// colour it drew there: what stands around a text may be another text (the
// descenders of the help line above reach down to the capitals of the next),
// which is not the text's box.
struct Owners {
    std::vector<int> text = std::vector<int>(SCREEN_W * SCREEN_H, -1);
    std::vector<int> colour = std::vector<int>(SCREEN_W * SCREEN_H, -1);
    void mark(const std::vector<Pixel>& ink, int index, int c) {
        for (auto [x, y] : ink) {
            text[static_cast<std::size_t>(y * SCREEN_W + x)] = index;
            colour[static_cast<std::size_t>(y * SCREEN_W + x)] = c;
        }
    }
    // The pixel still shows the ink of a text drawn before.
    bool other_text(int x, int y, int shown) const {
        const auto i = static_cast<std::size_t>(y * SCREEN_W + x);
        return text[i] >= 0 && colour[i] == shown;
    }
};

// What touches a drawn text: the colours just around its ink (the eight
// neighbours of its pixels that are not its own nor another text's) as the
// screen showed them right after the text was drawn. A text that stands
// clear in its box, bar or card has one colour around it, not its own; ""
// when so, or when the text was drawn in the colour it stands on (a text
// wiped by drawing it again in the table's colour).
std::string what_touches(const DrawnText& t, const std::vector<Pixel>& ink,
                         const Owners& owners) {
    const Mask own(ink);
    const int w = t.around.r - t.around.l + 1;
    std::set<int> around;  // hardware colours
    for (auto [x, y] : ink)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= SCREEN_W || ny >= SCREEN_H) continue;
                if (own.has(nx, ny)) continue;
                const int index =
                    t.pixels[static_cast<std::size_t>((ny - t.around.t) * w + (nx - t.around.l))];
                if (owners.other_text(nx, ny, index)) continue;
                around.insert(t.palette[static_cast<std::size_t>(index)]);
            }
    const int colour = t.palette[static_cast<std::size_t>(t.state.colour & 15)];
    if (around.empty() || around == std::set<int>{colour}) return "";
    if (around.size() == 1 && !around.contains(colour)) return "";
    std::ostringstream os;
    os << "touches hardware colours";
    for (int c : around) os << ' ' << c;
    os << " (its own " << colour << ")";
    return os.str();
}

// Every text of the log: the neighbouring glyphs that touch (once for each
// text and style) and what touches the text where it stands. Texts in
// `pictures` are drawn over pictures on purpose: only their spacing counts.
std::set<std::string> faults_of(const std::vector<DrawnText>& log,
                                const std::set<std::string>& pictures = {}) {
    std::set<std::string> faults, spaced;
    Owners owners;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const DrawnText& t = log[i];
        const std::string where = "\"" + utf8(t.text) + "\" " + style_of(t.state) + " at (" +
                                  std::to_string(t.x) + ", " + std::to_string(t.y) + "): ";
        if (spaced.insert(t.text + '|' + style_of(t.state)).second)
            for (const std::string& f : touching_glyphs(t.text, t.state)) faults.insert(where + f);
        const std::vector<Pixel> ink = ink_again(t);
        plat::Rect box;
        for (auto [x, y] : ink) box.add({x, y, x, y});
        if (box.l != t.ink.l || box.t != t.ink.t || box.r != t.ink.r || box.b != t.ink.b) {
            faults.insert(where + "drawn again, it does not draw what it drew in the game");
            continue;
        }
        if (!pictures.contains(t.text)) {
            const std::string f = what_touches(t, ink, owners);
            if (!f.empty()) faults.insert(where + f);
        }
        owners.mark(ink, static_cast<int>(i), t.state.colour & 15);
    }
    return faults;
}

// ---------------------------------------------------------------------------
// The checks see what they are made to see.

class TextChecks : public ::testing::Test {
protected:
    void SetUp() override {
        plat::install(plat::Backend{});
        ASSERT_EQ(initgraph(EGA, EGAHI), 0);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
    }
    void TearDown() override {
        log_texts(nullptr);
        closegraph();
    }
};

// Box drawing joins the glyphs beside it by design: the check must see that.
TEST_F(TextChecks, SeeGlyphsThatJoin) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    const std::string joined = "\xCD\xCD\xCD";  // ═══
    EXPECT_FALSE(touching_glyphs(joined, plat::draw_state()).empty());
    EXPECT_TRUE(touching_glyphs(cp866::from_utf8("ТЬ ЗА"), plat::draw_state()).empty());
}

// A word in a box: clear of its frame, then one pixel too far up, so that it
// touches the frame, then wiped in the box's colour.
TEST_F(TextChecks, SeeATextThatTouchesItsFrame) {
    std::vector<DrawnText> log;
    log_texts(&log);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    const std::string word = cp866::from_utf8("Выход");
    setfillstyle(SOLID_FILL, 14);
    bar(200, 100, 300, 120);
    setcolor(8);
    rectangle(200, 100, 300, 120);
    outtextxy(250, 110, word.c_str());
    ASSERT_EQ(log.size(), 1u);
    const int top = log[0].ink.t;
    bar(201, 101, 299, 119);
    outtextxy(250, 110 - (top - 101), word.c_str());
    bar(201, 101, 299, 119);
    setcolor(14);
    outtextxy(250, 110, word.c_str());
    log_texts(nullptr);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(faults_of({log[0]}).empty());
    EXPECT_EQ(faults_of({log[1]}).size(), 1u);
    EXPECT_TRUE(faults_of({log[2]}).empty());
    // All three in order: what the bar wiped away no longer counts as a text.
    EXPECT_EQ(faults_of(log).size(), 1u);
}

// ---------------------------------------------------------------------------
// A self-play run through every screen and window, the texts recorded, in
// either language from the same seeds: the driver chooses rows and keys, not
// texts, so both runs take the same path.

std::set<Wait> waits_seen;
plat::Feeder bot = nullptr;
int help_pages_to_turn = 0;

// With QOR_TEXT_SHOTS set to a directory, the screen is saved there as
// LANG-wait-N.png the first time each wait asks for input, to be looked at.
void shot_of_new_wait() {
    const char* dir = std::getenv("QOR_TEXT_SHOTS");
    if (dir == nullptr || waits_seen.contains(WAITING)) return;
    std::string error;
    const std::string path = std::string(dir) + "/" + lang_name(LANG) + "-wait-" +
                             std::to_string(static_cast<int>(WAITING)) + ".png";
    plat::write_png(path.c_str(), plat::screen(), &error);
}

// The self-play driver, noting each wait it answers. The driver turns the
// help's pages at random, never as far as the last: the first help window
// is turned to its last page before the driver takes over.
bool noting_bot() {
    shot_of_new_wait();
    waits_seen.insert(WAITING);
    if (WAITING == Wait::Help && help_pages_to_turn > 0) {
        --help_pages_to_turn;
        using keys::PGDN;
        plat::key_arrived(PGDN);
        return true;
    }
    return bot();
}

[[noreturn]] void play() {
    Begin();
    MainLoop();
}

std::string readable(const char* stored) {
    std::string s = stored;
    Code(s.data());
    return s;
}

struct TourRun {
    int status = -1;
    std::vector<DrawnText> log;
    std::set<Wait> waits;
};

// Plays the run to its end (the driver leaves through the exit query) in a
// language, from the program's start in a game directory of its own, and
// puts back what it changed: the stored labels of both languages, the run
// options, the language.
TourRun play_tour(Lang lang) {
    startup_test::reset_state();
    std::vector<std::pair<char*, std::string>> stored;
    for (Lang l : {Lang::Ru, Lang::En})
        for (char* label : stored_labels(l)) stored.emplace_back(label, label);
    const RunOptions run = RUN;
    TourRun out;
    {
        qor_test::GameDirectory dir;
        plat::set_mouse_absent(false);
        std::string error;
        if (!plat::headless::start_text("", "(none)", &error)) {
            ADD_FAILURE() << error;
            return out;
        }
        plat::reset_input_state();
        LANG = lang;
        RUN.seed_given = true;
        RUN.seed = 1913;
        RUN.bot_matches = 3;
        RUN.bot_seed = 29;
        RUN.bot_chaos = true;
        start_bot();
        bot = plat::feeder();
        waits_seen.clear();
        help_pages_to_turn = 5;
        plat::set_feeder(noting_bot);

        log_texts(&out.log);
        ::testing::internal::CaptureStdout();
        out.status = dos::run_main(play);
        ::testing::internal::GetCapturedStdout();
        log_texts(nullptr);
        out.waits = waits_seen;

        plat::set_feeder(nullptr);
        closegraph();
        plat::headless::stop();
        plat::reset_input_state();
        free_pack();
    }
    for (auto& [label, bytes] : stored) std::memcpy(label, bytes.c_str(), bytes.size() + 1);
    RUN = run;
    LANG = Lang::Ru;
    startup_test::reset_state();
    return out;
}

// Each language's run, played once for all the tests that look at it.
const TourRun& tour(Lang lang) {
    static std::map<Lang, TourRun> runs;
    auto it = runs.find(lang);
    if (it == runs.end()) it = runs.emplace(lang, play_tour(lang)).first;
    return it->second;
}

bool cyrillic(const std::string& text) {
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

TEST(Tour, EveryTextReadsAsItsLettersAndStandsClearOfItsBox) {
    for (Lang lang : {Lang::Ru, Lang::En}) {
        SCOPED_TRACE(lang_name(lang));
        const TourRun& run = tour(lang);
        ASSERT_EQ(run.status, 0);

        // The run went through every screen and window that shows a text.
        for (Wait w : {Wait::Title, Wait::SignInChoose, Wait::SignInName, Wait::SignInPassword,
                       Wait::Getch, Wait::Select, Wait::Continue, Wait::Menu, Wait::Help,
                       Wait::SoundMessage, Wait::TopTen, Wait::ExitQuery, Wait::ChangePlayer})
            EXPECT_TRUE(run.waits.contains(w)) << "no wait " << static_cast<int>(w);
        std::set<std::string> drawn;
        for (const DrawnText& t : run.log) drawn.insert(t.text);
        std::vector<std::string> expected;
        for (const char* label : stored_labels(lang)) expected.push_back(readable(label));
        const bool en = lang == Lang::En;
        for (const char* stored : {en ? INTRO_TITLE_EN : INTRO_TITLE, en ? INTRO_TOP_EN : INTRO_TOP,
                                   en ? INTRO_BOTTOM_EN : INTRO_BOTTOM,
                                   en ? TITLE_SIGNIN_EN : TITLE_SIGNIN})
            expected.push_back(readable(stored));
        for (i16 rank = 0; rank < 9; ++rank) expected.emplace_back(Card(rank));
        // Every page of the help; the English help's lines are its own room's.
        if (!en)
            for (const char* line : TEXT)
                if (*line) expected.emplace_back(line);
        for (const std::string& s : expected)
            EXPECT_TRUE(drawn.contains(s)) << "not drawn: " << utf8(s);

        // The title's raised letters are drawn over the scattered pack and over
        // their own copies: only their spacing is theirs to keep.
        const std::set<std::string> faults =
            faults_of(run.log, {readable(en ? INTRO_TITLE_EN : INTRO_TITLE)});
        std::string report;
        for (const std::string& f : faults) report += f + "\n";
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report;
    }
}

// ---------------------------------------------------------------------------
// The fit of every text of both languages: the list of the texts the game
// draws, each with the font, size, direction and point it is drawn at and
// the box it must stay within (the inside of its window's frame, the bar
// that highlights it, the place of the table it labels). The wordings come
// from the rooms' own tables (the words() pairs beside each window, the
// stored texts), so a new wording is measured here as it is.

struct Place {
    std::string what;
    TextForms words;
    int font, size;
    int hjust;  // vertically every text is centred on its point
    int x, y;
    plat::Rect box;  // edges included
    int columns = 0;  // leading words that stand over columns (the hot keys, the header)
    int mx = 1, dx = 1, my = 1, dy = 1;  // the user size, for size USER_CHAR_SIZE
    int dir = HORIZ_DIR;  // the one direction the game draws text in
    std::vector<Pixel> copies = {};  // further points it is drawn at, as the raised title's body
};

// The points a place's text is drawn at.
std::vector<Pixel> points_of(const Place& p) {
    std::vector<Pixel> v = {{p.x, p.y}};
    v.insert(v.end(), p.copies.begin(), p.copies.end());
    return v;
}

// The raised title's body: copies stepping up and to the left from 5 pixels
// right of its face and below it, and the face drawn six times leftwards.
std::vector<Pixel> raised_copies() {
    std::vector<Pixel> v;
    for (int s = 0; s <= 5; ++s)
        for (Pixel p : {Pixel{325, 160}, Pixel{325, 161}, Pixel{320, 160}, Pixel{320, 161}})
            v.push_back({p.first - s, p.second - s});
    for (int s = 1; s <= 5; ++s) v.push_back({320 - s, 155});
    return v;
}

// The inside of a window's inner frame (of its outer frame when it has none).
plat::Rect inside(const Popup& w) {
    if (w.frame == NO_FRAME) return {w.l + 1, w.t + 1, w.r - 1, w.b - 1};
    return {w.il + 1, w.it + 1, w.ir - 1, w.ib - 1};
}

// A stored text's readable forms, one per language, kept for the life of
// the tests.
template <class... Stored>
    requires one_per_lang<Stored...>
TextForms stored_forms(const Stored&... stored) {
    static std::deque<std::string> kept;
    TextForms out{};
    std::size_t i = 0;
    ((kept.push_back(readable(stored)), out.each[i++] = kept.back().c_str()), ...);
    return out;
}

// The highlight bars: BAR1 (176 x 14) over a line of the menu or the
// end-of-match dialog, BAR (420 x 14) over a row of the sign-in table.
plat::Rect bar1_at(int top) { return {232, top, 407, top + 13}; }

const std::vector<Place>& places() {
    static const std::vector<Place> list = [] {
        constexpr int SMALL = SMALL_FONT, CENTRE = CENTER_TEXT;
        // The table's labels: between the piles of taken cards (to x 190)
        // and the hands (from x 260), the marker row (from x 275) under the
        // human's; between the hands and the trick area (195..530, 113..209);
        // in the column right of the trick area, under the trump sign (to y
        // 233) and above the rating (from y 285).
        std::vector<Place> v = {
            {"trump caption", stored_forms(T4, T4_EN), SMALL, 5, CENTRE, 572, 239, {531, 234, 638, 262}},
            {"human's turn", stored_forms(T5, T5_EN), SMALL, 5, CENTRE, 218, 324, {191, 315, 274, 348}},
            {"computer's turn", stored_forms(T6, T6_EN), SMALL, 5, CENTRE, 218, 24, {191, 2, 259, 84}},
            {"human's trick", stored_forms(T7, T7_EN), SMALL, 5, CENTRE, 304, 224, {191, 210, 530, 249}},
            {"computer's trick", stored_forms(T8, T8_EN), SMALL, 5, CENTRE, 304, 104, {191, 85, 530, 112}},
            {"rating caption", stored_forms(T9, T9_EN), SMALL, 5, CENTRE, 574, 274, {531, 263, 638, 284}},
            // The opponent's label, in the corner below the rating (to y 295).
            {"level: classic", LEVEL_LABEL_CLASSIC.forms(), SMALL, 4, CENTRE, LEVEL_LABEL_X, LEVEL_LABEL_Y,
             {LEVEL_LABEL_LEFT, LEVEL_LABEL_TOP, LEVEL_LABEL_RIGHT, LEVEL_LABEL_BOTTOM}},
            {"level: expert", LEVEL_LABEL_EXPERT.forms(), SMALL, 4, CENTRE, LEVEL_LABEL_X, LEVEL_LABEL_Y,
             {LEVEL_LABEL_LEFT, LEVEL_LABEL_TOP, LEVEL_LABEL_RIGHT, LEVEL_LABEL_BOTTOM}},
            {"exit query", stored_forms(T10, T10_EN), SMALL, 5, CENTRE, 320, 174, inside(EXIT_QUERY)},
            // The title screen, within its frames: the top line above the
            // scattered pack (from y 60), the bottom line below it (to y
            // 289), the title with its raised body.
            {"title screen's title", stored_forms(INTRO_TITLE, INTRO_TITLE_EN), TRIPLEX_FONT,
             USER_CHAR_SIZE, CENTRE, 320, 155, {2, 2, 637, 347}, 0, 3, 1, 7, 3, HORIZ_DIR,
             raised_copies()},
            {"title screen's top line", stored_forms(INTRO_TOP, INTRO_TOP_EN), TRIPLEX_FONT,
             USER_CHAR_SIZE, CENTRE, 320, 30, {2, 2, 637, 59}, 0, 1, 2, 1, 2},
            {"title screen's bottom line", stored_forms(INTRO_BOTTOM, INTRO_BOTTOM_EN), TRIPLEX_FONT,
             USER_CHAR_SIZE, CENTRE, 320, 310, {2, 290, 637, 347}, 0, 1, 2, 1, 2},
            // The sign-in screen: the title in its framed bar, the header
            // above the first row of the table's box, the new player's row in
            // its highlight, the prompt and the fields' labels in the band
            // under the table that a cancelled entry clears (100..540,
            // 280..330), each label over its own field's half.
            {"sign-in title", stored_forms(TITLE_SIGNIN, TITLE_SIGNIN_EN), TRIPLEX_FONT, 4, CENTRE,
             320, 26, {181, 11, 458, 47}},
            {"sign-in header", SIGNIN_HEADER.forms(), SMALL, 5, CENTRE, 320, 76, {101, 59, 539, 97}, 4},
            {"new player row", SIGNIN_NEW_PLAYER.forms(), SMALL, 5, CENTRE, 320,
             signin_row_y(SIGNIN_NEW_ROW), {110, signin_row_y(SIGNIN_NEW_ROW) - 5, 529,
                                            signin_row_y(SIGNIN_NEW_ROW) + 8}},
            {"sign-in prompt", SIGNIN_PROMPT.forms(), SMALL, 5, CENTRE, 320, 312, {100, 280, 540, 330}},
            {"name label", SIGNIN_ASK_NAME.forms(), SMALL, 5, CENTRE, 214, 290, {100, 280, 321, 303}},
            {"new password label", SIGNIN_ASK_NEW_PASSWORD.forms(), SMALL, 5, CENTRE, 430, 290,
             {322, 280, 540, 303}},
            {"password label", SIGNIN_ASK_PASSWORD.forms(), SMALL, 5, CENTRE, 320, 290,
             {100, 280, 540, 303}},
            {"reminder", SIGNIN_REMEMBER.forms(), SMALL, 5, CENTRE, 430, 333, {322, 325, 540, 348}},
            // The windows over the table.
            {"top ten heading, classic", TOPTEN_TITLE_CLASSIC.forms(), SMALL, 5, CENTRE, 320, 121,
             {146, 111, 494, 131}},
            {"top ten heading, expert", TOPTEN_TITLE_EXPERT.forms(), SMALL, 5, CENTRE, 320, 121,
             {146, 111, 494, 131}},
            {"sound on", SOUND_ON_MESSAGE.forms(), SMALL, 5, CENTRE, 320, 174, inside(SOUND_MESSAGE)},
            {"sound off", SOUND_OFF_MESSAGE.forms(), SMALL, 5, CENTRE, 320, 174, inside(SOUND_MESSAGE)},
            {"change of player", CHANGE_PLAYER_QUESTION.forms(), SMALL, 5, CENTRE, 320, 174,
             inside(CHANGE_PLAYER_QUERY)},
            {"save failure", SAVE_FAILED_TEXT.forms(), SMALL, 5, CENTRE, 320, 175,
             inside(SAVE_FAILED_WINDOW)},
            {"play on", CONTINUE_PLAY_ON.forms(), SMALL, 5, CENTRE, 320, 162, bar1_at(157)},
            {"end the game", CONTINUE_END_GAME.forms(), SMALL, 5, CENTRE, 320, 184, bar1_at(179)},
            // The busy directory's window, on a screen of its own.
            {"busy: running", BUSY_RUNNING.forms(), SMALL, 5, CENTRE, 320, BUSY_TOP + 20,
             inside(BUSY_BOX)},
            {"busy: advice", BUSY_ADVICE.forms(), SMALL, 5, CENTRE, 320, BUSY_TOP + 60, inside(BUSY_BOX)},
            {"busy: any key", BUSY_ANY_KEY.forms(), SMALL, 5, CENTRE, 320, BUSY_TOP + 82,
             inside(BUSY_BOX)},
            // The refused file's window, in the same box.
            {"refused file", REFUSED_FILE.forms(), SMALL, 5, CENTRE, 320, BUSY_TOP + 20, inside(BUSY_BOX)},
        };
        // The menu's items, each in its highlight bar, the hot keys in a column.
        const std::pair<const char*, TextForms> items[] = {
            {"menu: help", MENU_HELP.forms()},         {"menu: player", MENU_PLAYER.forms()},
            {"menu: sound on", MENU_SOUND_ON.forms()}, {"menu: top ten", MENU_TOPTEN.forms()},
            {"menu: exit", MENU_EXIT.forms()},         {"menu: sound off", MENU_SOUND_OFF.forms()}};
        for (int k = 0; k < 6; ++k) {
            const int item = k == 5 ? 2 : k;
            v.push_back({items[k].first, items[k].second, SMALL, 5, CENTRE, 320, menu_item_y(item),
                         bar1_at(menu_bar_y(item)), 1});
        }
        // The level's line has no hot key.
        const std::pair<const char*, TextForms> levels[] = {
            {"menu: classic", MENU_LEVEL_CLASSIC.forms()}, {"menu: expert", MENU_LEVEL_EXPERT.forms()},
            {"menu: next classic", MENU_NEXT_CLASSIC.forms()}, {"menu: next expert", MENU_NEXT_EXPERT.forms()}};
        for (const auto& [what, forms] : levels)
            v.push_back({what, forms, SMALL, 5, CENTRE, 320, menu_item_y(MENU_LEVEL_ITEM),
                         bar1_at(menu_bar_y(MENU_LEVEL_ITEM))});
        return v;
    }();
    return list;
}

plat::DrawState state_of(const Place& p) {
    plat::DrawState st;
    st.font = p.font;
    st.size = p.size;
    st.user_mx = p.mx;
    st.user_dx = p.dx;
    st.user_my = p.my;
    st.user_dy = p.dy;
    st.hjust = p.hjust;
    st.vjust = CENTER_TEXT;
    return st;
}

// The width of a text in a place's font and size, as the game measures it.
int width_in(const Place& p, const std::string& text) {
    plat::draw_state() = state_of(p);
    return textwidth(text.c_str());
}

// Where a text drawn at the place starts, by its measured width.
int left_of(const Place& p, const std::string& text) {
    return p.hjust == CENTER_TEXT ? p.x - width_in(p, text) / 2 : p.x;
}

// The middle, in x, of each word (a run of characters other than spaces) of
// a text drawn at the place.
std::vector<double> word_middles(const Place& p, const std::string& text) {
    std::vector<double> out;
    const int left = left_of(p, text);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        const int from = i == 0 ? 0 : width_in(p, text.substr(0, i));
        out.push_back(left + (from + width_in(p, text.substr(0, end))) / 2.0);
        i = end;
    }
    return out;
}

// The box around the pixels a text draws at a point of the place.
plat::Rect ink_box(const Place& p, const std::string& text, Pixel at) {
    plat::Rect box;
    for (auto [x, y] : ink_of(text, state_of(p), at.first, at.second)) box.add({x, y, x, y});
    return box;
}
plat::Rect ink_box(const Place& p, const std::string& text) { return ink_box(p, text, {p.x, p.y}); }

std::string rect_text(const plat::Rect& r) {
    return "(" + std::to_string(r.l) + ", " + std::to_string(r.t) + ")-(" + std::to_string(r.r) +
           ", " + std::to_string(r.b) + ")";
}

// What is wrong with a place's texts: a text whose measured width or whose
// ink leaves the box; an English text whose ink is not centred on the point
// as the Russian one's is (a stray space, another point), by more than
// CENTRING pixels; an English word of the columns more than COLUMN pixels
// off the middle of its Russian word.
constexpr double CENTRING = 2, COLUMN = 4;

std::vector<std::string> fit_faults(const Place& p) {
    std::vector<std::string> out;
    const std::string where = p.what + " (font " + std::to_string(p.font) + " size " +
                              std::to_string(p.size) + " direction " + std::to_string(p.dir) +
                              " at " + std::to_string(p.x) + ", " + std::to_string(p.y) +
                              " in " + rect_text(p.box) + "): ";
    for (const std::string t : p.words.each)
        for (Pixel at : points_of(p)) {
            const std::string quoted = "\"" + utf8(t) + "\" at " + std::to_string(at.first) + ", " +
                                       std::to_string(at.second) + " ";
            const int w = width_in(p, t);
            const int left = p.hjust == CENTER_TEXT ? at.first - w / 2 : at.first;
            if (left < p.box.l || left + w - 1 > p.box.r)
                out.push_back(where + quoted + "is measured " + std::to_string(left) + ".." +
                              std::to_string(left + w - 1) + ", out of its box");
            const plat::Rect ink = ink_box(p, t, at);
            if (ink.empty()) {
                out.push_back(where + quoted + "draws nothing");
            } else if (ink.l < p.box.l || ink.r > p.box.r || ink.t < p.box.t || ink.b > p.box.b) {
                out.push_back(where + quoted + "draws in " + rect_text(ink) + ", out of its box");
            }
        }
    // Each language's text stands where the Russian one does.
    const std::string ru_text = p.words[Lang::Ru];
    for (std::size_t l = 1; l < LANGS; ++l) {
        const std::string text = p.words.each[l];
        const std::string which = std::string("the text in ") + lang_name(static_cast<Lang>(l));
        if (p.columns == 0) {
            const plat::Rect ru = ink_box(p, ru_text), other = ink_box(p, text);
            const double off = (other.l + other.r) / 2.0 - (ru.l + ru.r) / 2.0;
            if (!ru.empty() && !other.empty() && std::abs(off) > CENTRING)
                out.push_back(where + which + " stands " + std::to_string(off) +
                              " pixels off the middle of the Russian one");
            continue;
        }
        const std::vector<double> ru = word_middles(p, ru_text), other = word_middles(p, text);
        const auto n = static_cast<std::size_t>(p.columns);
        if (ru.size() < n || other.size() < n) {
            out.push_back(where + "fewer words than its " + std::to_string(n) + " columns");
            continue;
        }
        for (std::size_t k = 0; k < n; ++k)
            if (std::abs(other[k] - ru[k]) > COLUMN)
                out.push_back(where + which + ", word " + std::to_string(k + 1) + " stands at " +
                              std::to_string(other[k]) + ", its column at " + std::to_string(ru[k]));
    }
    return out;
}

class Fit : public ::testing::Test {
protected:
    void SetUp() override {
        plat::install(plat::Backend{});
        ASSERT_EQ(initgraph(EGA, EGAHI), 0);
    }
    void TearDown() override { closegraph(); }
};

// The check sees a text that overflows its box, one that is not centred as
// the Russian one, and a word off its column.
TEST_F(Fit, SeesOverflowOffCentreAndOffColumn) {
    const std::string ru = cp866::from_utf8("Выход"), wide = "Leave at once, now";
    const std::string ru_cols = cp866::from_utf8(" F1  Выход");
    Place p{"made up", {ru.c_str(), "Exit"}, SMALL_FONT, 5, CENTER_TEXT, 320, 174, {280, 165, 360, 183}};
    EXPECT_TRUE(fit_faults(p).empty());
    p.words[Lang::En] = wide.c_str();
    EXPECT_EQ(fit_faults(p).size(), 2u) << "measured and drawn out of the box";
    p.words[Lang::En] = "Exit     ";
    EXPECT_EQ(fit_faults(p).size(), 1u) << "off the middle by its trailing spaces";
    p.words = {ru_cols.c_str(), " F1  Exit"};
    p.columns = 1;
    EXPECT_EQ(fit_faults(p).size(), 1u) << "the shorter English text moves its hot key";
    p.words[Lang::En] = " F1  Exit ";
    EXPECT_TRUE(fit_faults(p).empty());
}

TEST_F(Fit, EveryTextOfBothLanguagesFitsItsBoxAsTheRussianDoes) {
    std::string report;
    for (const Place& p : places())
        for (const std::string& f : fit_faults(p)) report += f + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

// Every character of the English texts has a glyph in both stroke fonts and
// the bitmap font, and draws ink in the font and size its text is drawn in.
TEST_F(Fit, EveryCharacterOfTheEnglishTextsHasAGlyph) {
    std::map<unsigned char, std::set<std::string>> used;  // character: where
    for (const Place& p : places())
        for (unsigned char c : std::string(p.words[Lang::En]))
            if (c != ' ') used[c].insert(p.what);
    ASSERT_FALSE(used.empty());
    for (const auto& [c, where] : used) {
        const std::string name = std::string("'") + static_cast<char>(c) + "' of " + *where.begin();
        EXPECT_GT(plat::fonts::SMALL_STROKES.glyphs[c].count, 0) << name << ": small font";
        EXPECT_GT(plat::fonts::TRIPLEX_STROKES.glyphs[c].count, 0) << name << ": triplex font";
        const auto& rows = plat::fonts::bitmap8x8(c);
        EXPECT_TRUE(std::ranges::any_of(rows, [](std::uint8_t r) { return r != 0; }))
            << name << ": bitmap font";
    }
    for (const Place& p : places())
        for (char c : std::string(p.words[Lang::En])) {
            if (c == ' ') continue;
            EXPECT_FALSE(ink_of(std::string(1, c), state_of(p), p.x, p.y).empty())
                << "'" << c << "' of " << p.what << " draws nothing";
        }
}

// ---------------------------------------------------------------------------
// The list against what the game draws: the English run draws every text
// where the Russian run draws its Russian one, in the same font, size and
// colour; every text that differs between them is one of the list, at its
// listed place; no Russian text is left in the English run.

bool same_style(const DrawnText& a, const DrawnText& b) {
    return a.x == b.x && a.y == b.y && a.state.font == b.state.font &&
           a.state.size == b.state.size && a.state.user_mx == b.state.user_mx &&
           a.state.user_dx == b.state.user_dx && a.state.user_my == b.state.user_my &&
           a.state.user_dy == b.state.user_dy && a.state.hjust == b.state.hjust &&
           a.state.vjust == b.state.vjust && a.state.colour == b.state.colour;
}

bool at_place(const DrawnText& t, const Place& p) {
    const plat::DrawState st = state_of(p);
    const std::vector<Pixel> points = points_of(p);
    return std::ranges::find(points, Pixel{t.x, t.y}) != points.end() &&
           t.state.font == st.font && t.state.size == st.size &&
           t.state.hjust == st.hjust && t.state.vjust == st.vjust &&
           (st.size != USER_CHAR_SIZE ||
            (t.state.user_mx == st.user_mx && t.state.user_dx == st.user_dx &&
             t.state.user_my == st.user_my && t.state.user_dy == st.user_dy));
}

// Compares the texts of a Russian and an English drawing of the same path:
// the places of the list they reach go into `reached`, what is wrong into
// `report`.
void compare_runs(const std::vector<DrawnText>& ru, const std::vector<DrawnText>& en,
                  std::set<std::string>& reached, std::string& report) {
    if (en.size() != ru.size()) {
        report += "the two runs took different paths\n";
        return;
    }
    for (std::size_t i = 0; i < ru.size(); ++i) {
        const DrawnText &r = ru[i], &e = en[i];
        const std::string where = "text " + std::to_string(i) + " \"" + utf8(r.text) + "\" / \"" +
                                  utf8(e.text) + "\" at (" + std::to_string(r.x) + ", " +
                                  std::to_string(r.y) + "): ";
        if (!same_style(r, e)) report += where + "drawn otherwise in English\n";
        // The help's pages are its own room's, and checked there.
        if (r.wait == Wait::Help) continue;
        // A name from the records, a character typed into a field and the
        // busy directory's path may be Cyrillic in either language.
        const bool data = e.state.hjust == LEFT_TEXT || e.text.size() == 1 || e.text[0] == '/';
        if (!data && cyrillic(e.text)) report += where + "Russian in the English run\n";
        if (r.text == e.text) continue;
        const auto words_of = [&](const Place& p) {
            return r.text == p.words[Lang::Ru] && e.text == p.words[Lang::En];
        };
        const auto listed = std::ranges::find_if(
            places(), [&](const Place& p) { return words_of(p) && at_place(e, p); });
        if (listed != places().end()) {
            reached.insert(listed->what);
        } else if (std::ranges::any_of(places(), words_of)) {
            report += where + "not at a place listed for it\n";
        } else {
            report += where + "not in the list of texts\n";
        }
    }
}

// The two windows the self-play run never opens, drawn in a language with
// their texts recorded: the failed save of the records (a directory stands
// where the new records file is to go) and the busy directory's message.
bool press_enter() {
    shot_of_new_wait();
    waits_seen.insert(WAITING);
    plat::key_arrived(keys::ENTER);
    return true;
}

std::vector<DrawnText> draw_rare_windows(Lang lang) {
    std::vector<DrawnText> log;
    startup_test::reset_state();
    qor_test::GameDirectory dir;
    plat::set_mouse_absent(false);
    std::string error;
    if (!plat::headless::start_text("", "(none)", &error)) {
        ADD_FAILURE() << error;
        return log;
    }
    plat::reset_input_state();
    plat::set_feeder(press_enter);
    waits_seen.clear();
    LANG = lang;
    log_texts(&log);

    initgraph(EGA, EGAHI);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    std::filesystem::create_directory(QOR_SAV_NEW);
    std::memcpy(PLAYER.name, "Tester              ", 21);
    PLAYER.games = 1;
    EXPECT_EQ(OutputF(), 0) << "the save was to fail";
    // The level's switch at the levels the self-play run never plays: its
    // line in the menu and the table's label (no item highlighted).
    for (auto [level, under_way] : {std::pair{LEVEL_CLASSIC, 0}, {LEVEL_EXPERT, 1}, {LEVEL_CLASSIC, 1}}) {
        LEVEL = LEVEL_NEXT = level;
        MATCH_ON = static_cast<i16>(under_way);
        switch_level(-1);
    }
    // The top ten of the expert's table, which the classic self-play never
    // opens; then the classic table is back in REC for what follows.
    LEVEL = LEVEL_NEXT = LEVEL_EXPERT;
    show_table_of(LEVEL_EXPERT);
    TopTen(0);
    LEVEL = LEVEL_NEXT = LEVEL_CLASSIC;
    MATCH_ON = 0;
    show_table_of(LEVEL_CLASSIC);
    closegraph();
    show_directory_in_use("/home/player/qor");
    show_file_refused("qor.sav", "Permission denied");

    log_texts(nullptr);
    plat::set_feeder(nullptr);
    plat::headless::stop();
    plat::reset_input_state();
    LANG = Lang::Ru;
    startup_test::reset_state();
    return log;
}

TEST(Tour, EnglishTextsStandWhereTheRussianOnesDoAndAreAllListed) {
    const TourRun& ru = tour(Lang::Ru);
    const TourRun& en = tour(Lang::En);
    ASSERT_EQ(ru.status, 0);
    ASSERT_EQ(en.status, 0);

    std::set<std::string> reached;
    std::string report;
    compare_runs(ru.log, en.log, reached, report);
    compare_runs(draw_rare_windows(Lang::Ru), draw_rare_windows(Lang::En), reached, report);
    EXPECT_TRUE(report.empty()) << report;

    // Every text of the list is drawn, at its place.
    for (const Place& p : places()) EXPECT_TRUE(reached.contains(p.what)) << "not drawn: " << p.what;
}

}  // namespace
