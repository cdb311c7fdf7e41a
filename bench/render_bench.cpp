// The cost of the drawing calls the game makes most, each on its own: a card
// put, a suit symbol put, the overlay ANDed over a chosen card, the clearing
// bars, a card label, a take label, the score board oval. Prints nanoseconds
// per call (the median of several rounds) for comparing builds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/backend.h"
#include "platform/graph.h"

namespace {

using Block = std::vector<std::uint8_t>;

// A w x h block of varied pixels, as a picture would be.
Block picture(int w, int h, std::uint32_t seed) {
    Block b(imagesize(0, 0, w - 1, h - 1), 0);
    b[0] = static_cast<std::uint8_t>(w & 0xFF);
    b[1] = static_cast<std::uint8_t>(w >> 8);
    b[2] = static_cast<std::uint8_t>(h & 0xFF);
    b[3] = static_cast<std::uint8_t>(h >> 8);
    for (std::size_t i = 6; i < b.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = static_cast<std::uint8_t>(seed >> 16);
    }
    return b;
}

double ns_per_call(const std::function<void(int)>& call) {
    constexpr int CALLS = 2000, ROUNDS = 7;
    std::vector<double> rounds;
    for (int r = 0; r < ROUNDS; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < CALLS; ++i) call(i);
        auto t1 = std::chrono::steady_clock::now();
        rounds.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / CALLS);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[ROUNDS / 2];
}

}  // namespace

int main() {
    plat::install(plat::Backend{});
    initgraph(EGA, EGAHI);
    setfillstyle(SOLID_FILL, 9);
    bar(0, 0, 639, 349);
    settextjustify(CENTER_TEXT, CENTER_TEXT);

    const Block card = picture(61, 65, 1), suit = picture(37, 37, 2), overlay = picture(61, 65, 3);
    struct Case {
        const char* name;
        std::function<void(int)> call;
    } cases[] = {
        {"putimage card 61x65", [&](int i) { putimage(260 + 61 * (i % 4), 250, card, COPY_PUT); }},
        {"putimage suit 37x37", [&](int i) { putimage(272 + 61 * (i % 4), 266, suit, COPY_PUT); }},
        {"putimage card AND", [&](int i) { putimage(260 + 61 * (i % 4), 250, overlay, AND_PUT); }},
        {"bar card cell 61x65", [](int i) { bar(260 + 61 * (i % 4), 20, 320 + 61 * (i % 4), 84); }},
        {"bar trick area 336x97", [](int) { bar(195, 113, 530, 209); }},
        {"outtextxy card label", [](int i) {
             settextstyle(DEFAULT_FONT, 0, 1);
             outtextxy(269 + 61 * (i % 4), 259, i % 2 ? "10" : "K");
         }},
        {"outtextxy take label", [](int) {
             settextstyle(SMALL_FONT, 0, 5);
             outtextxy(304, 224, "\x82\xa0\xe8\x20\xa2\xa7\xef\xe2\xaa\xa0");
         }},
        {"score board oval", [](int) {
             setcolor(1);
             setfillstyle(SOLID_FILL, 4);
             fillellipse(50, 172, 40, 28);
             line(10, 172, 90, 172);
             setfillstyle(SOLID_FILL, 5);
             floodfill(50, 170, 1);
             setfillstyle(SOLID_FILL, 9);
         }},
    };
    for (const Case& c : cases) std::printf("%-24s %9.1f ns\n", c.name, ns_per_call(c.call));
    closegraph();
    return 0;
}
