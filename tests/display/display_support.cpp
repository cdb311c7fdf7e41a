/*
 * Prepares a known screen for each display test and reads pixels back to judge what was drawn. The
 * fixture starts the table and loads the cards before painting the background, with sound and open
 * cards off. The checks see only the current screen, so they must follow the drawing under test.
 */
#include "tests/display/display_support.h"

#include <algorithm>

#include "app/startup.h"
#include "display/cards.h"
#include "tests/support/game_fixture.h"

namespace display_test {

void Table::SetUp() {
    qor_test::start_table();
    qor_test::load_cards();
    setfillstyle(SOLID_FILL, BACKGROUND);
    bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    SND = 0;
    SEE = 0;
}

void Table::TearDown() {
    qor_test::stop();
    reset_game();
}

std::vector<std::uint8_t> capture(int x, int y, int w, int h) {
    // The corners are inclusive: a width of 61 ends at x + 60.
    std::vector<std::uint8_t> block(imagesize(x, y, x + w - 1, y + h - 1));
    getimage(x, y, x + w - 1, y + h - 1, block);
    return block;
}

bool shows_card(int x, int y, i16 suit, i16 rank) {
    auto before = capture(x, y, 61, 65);
    OutCard(static_cast<i16>(x), static_cast<i16>(y), suit, rank);
    bool same = capture(x, y, 61, 65) == before;
    putimage(x, y, before, COPY_PUT);
    return same;
}

bool shows_back(int x, int y) { return capture(x, y, 61, 65) == CARD1; }

int not_colour(int left, int top, int right, int bottom, int c) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += getpixel(x, y) != c;
    return n;
}

Box ink(int left, int top, int right, int bottom, int c) {
    // Starts inside out, so the first hit sets all four edges; without a hit r stays below l and
    // an empty Box is returned.
    Box b{right + 1, bottom + 1, left - 1, top - 1};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (getpixel(x, y) == c) {
                b.l = std::min(b.l, x);
                b.r = std::max(b.r, x);
                b.t = std::min(b.t, y);
                b.b = std::max(b.b, y);
            }
    if (b.r < b.l) return Box{};
    return b;
}

}  // namespace display_test
