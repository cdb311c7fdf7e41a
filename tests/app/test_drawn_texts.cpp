// Every text the game draws must read as its letters, at the font, size and
// place it is drawn in: no two neighbouring glyphs touch (side by side or
// corner to corner, where a reader would see one letter), and no text
// touches the edge of the box, bar or card it stands in. The texts are taken
// from the game's own drawing: a self-play run that opens every window, in
// a game directory of its own, records each text as it is drawn with the
// screen around it just after (platform/text_log.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/bot.h"
#include "app/globals.h"
#include "app/run_options.h"
#include "app/startup.h"
#include "app/texts.h"
#include "display/cards.h"
#include "engine/deal.h"
#include "engine/pack.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/core.h"
#include "platform/cp866.h"
#include "platform/draw_state.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/png_writer.h"
#include "platform/keys.h"
#include "platform/surface.h"
#include "platform/text_log.h"
#include "tests/app/test_startup_steps.h"
#include "tests/support/game_fixture.h"
#include "ui/waits.h"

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
};

std::vector<DrawnText>* text_log = nullptr;

void note_text(const plat::DrawState& d, int x, int y, const char* text, const plat::Rect& ink) {
    DrawnText t{text, d, x, y, ink, {}, {}, plat::screen().palette};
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
// A self-play run through every screen and window, the texts recorded.

char* const LABELS[] = {T4, T5, T6, T7, T8, T9, T10};
const std::size_t LABEL_SIZES[] = {sizeof T4, sizeof T5, sizeof T6, sizeof T7,
                                   sizeof T8, sizeof T9, sizeof T10};

std::set<Wait> waits_seen;
plat::Feeder bot = nullptr;
int help_pages_to_turn = 0;

// With QOR_TEXT_SHOTS set to a directory, the screen is saved there as
// wait-N.png the first time each wait asks for input, to be looked at.
void shot_of_new_wait() {
    const char* dir = std::getenv("QOR_TEXT_SHOTS");
    if (dir == nullptr || waits_seen.contains(WAITING)) return;
    std::string error;
    const std::string path =
        std::string(dir) + "/wait-" + std::to_string(static_cast<int>(WAITING)) + ".png";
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

std::string readable(const char* stored, std::size_t size) {
    std::string s(stored, size);
    Code(s.data());
    return s.c_str();
}

class Tour : public ::testing::Test {
protected:
    void SetUp() override {
        startup_test::reset_state();
        for (std::size_t i = 0; i < 7; ++i) stored_.emplace_back(LABELS[i], LABEL_SIZES[i]);
        run_ = RUN;
        dir_ = std::make_unique<qor_test::GameDirectory>();
        plat::set_mouse_absent(false);
        std::string error;
        ASSERT_TRUE(plat::headless::start_text("", "(none)", &error)) << error;
        plat::reset_input_state();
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
    }
    void TearDown() override {
        log_texts(nullptr);
        plat::set_feeder(nullptr);
        closegraph();
        plat::headless::stop();
        plat::reset_input_state();
        free_pack();
        for (std::size_t i = 0; i < 7; ++i)
            std::memcpy(LABELS[i], stored_[i].data(), LABEL_SIZES[i]);
        RUN = run_;
        startup_test::reset_state();
        dir_.reset();
    }

    // Plays the run to its end (the driver leaves through the exit query).
    int run() {
        log_texts(&log_);
        ::testing::internal::CaptureStdout();
        const int status = dos::run_main(play);
        ::testing::internal::GetCapturedStdout();
        log_texts(nullptr);
        return status;
    }

    std::vector<DrawnText> log_;
    std::unique_ptr<qor_test::GameDirectory> dir_;
    RunOptions run_;
    std::vector<std::string> stored_;
};

TEST_F(Tour, EveryTextReadsAsItsLettersAndStandsClearOfItsBox) {
    ASSERT_EQ(run(), 0);

    // The run went through every screen and window that shows a text.
    for (Wait w : {Wait::Title, Wait::SignInChoose, Wait::SignInName, Wait::SignInPassword,
                   Wait::Getch, Wait::Select, Wait::Continue, Wait::Menu, Wait::Help,
                   Wait::SoundMessage, Wait::TopTen, Wait::ExitQuery, Wait::ChangePlayer})
        EXPECT_TRUE(waits_seen.contains(w)) << "no wait " << static_cast<int>(w);
    std::set<std::string> drawn;
    for (const DrawnText& t : log_) drawn.insert(t.text);
    std::vector<std::string> expected = {
        T4, T5, T6, T7, T8, T9, T10,  // made readable by the run's start-up
        readable(INTRO_TITLE, sizeof INTRO_TITLE), readable(INTRO_TOP, sizeof INTRO_TOP),
        readable(INTRO_BOTTOM, sizeof INTRO_BOTTOM), readable(TITLE_SIGNIN, sizeof TITLE_SIGNIN)};
    for (i16 rank = 0; rank < 9; ++rank) expected.emplace_back(Card(rank));
    for (const char* line : TEXT)
        if (*line) expected.emplace_back(line);  // every page of the help
    for (const std::string& s : expected)
        EXPECT_TRUE(drawn.contains(s)) << "not drawn: " << utf8(s);

    // The title's raised letters are drawn over the scattered pack and over
    // their own copies: only their spacing is theirs to keep.
    const std::set<std::string> faults =
        faults_of(log_, {readable(INTRO_TITLE, sizeof INTRO_TITLE)});
    std::string report;
    for (const std::string& f : faults) report += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report;
}

}  // namespace
