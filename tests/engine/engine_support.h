// What the engine tests share on top of the table fixture: setting up hands
// and the pack order, hearing the speaker, reading the trace, and looking at
// the game at the moments it waits for input.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "state/globals.h"
#include "state/texts.h"
#include "display/table.h"
#include "engine/give.h"
#include "rules/pack.h"
#include "rules/play.h"
#include "rules/qorv_hand.h"
#include "rules/scoring.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "tests/support/cards.h"
#include "tests/support/game_fixture.h"
#include "tests/support/trace_lines.h"

namespace eng_test {

// Cards are written {rank, suit} (tests/support/cards.h).
using qor_test::ACE;
using qor_test::cells_of;
using qor_test::EIGHT;
using qor_test::JACK;
using qor_test::KING;
using qor_test::NINE;
using qor_test::QUEEN;
using qor_test::SEVEN;
using qor_test::SIX;
using qor_test::TEN;

// Fills the four cells with the cards given and empties the rest.
inline void set_cells(CardCell* cells, std::initializer_list<CardCell> cards) {
    int i = 0;
    for (const CardCell& c : cards) cells[i++] = c;
    for (; i < 4; ++i) cells[i] = CardCell{-1, 0};
}

inline std::vector<CardCell> pack_order() {
    std::vector<CardCell> v;
    for (const PackNode* p = PACK0; p != nullptr; p = p->next) v.push_back({p->rank, p->suit});
    return v;
}

// Relinks the 36 nodes so that the pack starts with `top`, the other cards
// following in their present order; PACK is set to the head.
inline void arrange_pack(const std::vector<CardCell>& top) {
    std::vector<PackNode*> nodes;
    for (PackNode* p = PACK0; p != nullptr; p = p->next) nodes.push_back(p);
    std::vector<PackNode*> order;
    for (const CardCell& c : top) {
        for (PackNode*& n : nodes) {
            if (n != nullptr && n->rank == c.rank && n->suit == c.suit) {
                order.push_back(n);
                n = nullptr;
                break;
            }
        }
    }
    for (PackNode* n : nodes)
        if (n != nullptr) order.push_back(n);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
    PACK0 = PACK = order.front();
}

// Records what the speaker plays: each tone as its pitch and length.
struct Tones : plat::Speaker {
    struct Tone {
        unsigned hz;
        long long ms;
    };
    std::vector<Tone> played;
    long long since = 0;
    unsigned now_hz = 0;

    void tone(std::int64_t at_ms, unsigned hz, bool) override {
        if (now_hz != 0) played.push_back({now_hz, static_cast<long long>(at_ms) - since});
        now_hz = hz;
        since = at_ms;
    }
    void listen() {
        plat::Backend b = plat::backend();
        b.speaker = this;
        plat::install(b);
    }
    std::vector<unsigned> pitches() const {
        std::vector<unsigned> v;
        for (const Tone& t : played) v.push_back(t.hz);
        return v;
    }
};

// A trace written to a file of the test's own, read back line by line.
using Trace = qor_test::TraceFile;

// Calls hook at every moment the game waits for input and finds nothing,
// before the fixture hands over its next key (Enter when none is queued).
inline std::function<void()>& wait_hook() {
    static std::function<void()> hook;
    return hook;
}
inline plat::Feeder& fixture_feeder() {
    static plat::Feeder f = nullptr;
    return f;
}
inline bool hooked_feed() {
    if (wait_hook()) wait_hook()();
    return fixture_feeder()();
}
inline void on_wait(std::function<void()> hook) {
    if (plat::feeder() != hooked_feed) fixture_feeder() = plat::feeder();
    wait_hook() = std::move(hook);
    plat::set_feeder(hooked_feed);
}

// The labels are stored scrambled; start-up makes them readable once a run.
inline void readable_labels() {
    static bool done = false;
    if (done) return;
    for (char* t : {T4, T5, T6, T7, T8, T9, T10}) Code(t);
    done = true;
}

// How many pixels of the colour lie in the rectangle (corners included).
inline int count_colour(int left, int top, int right, int bottom, int colour) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (getpixel(x, y) == colour) ++n;
    return n;
}

// The table with the pack built, every test starting from the same globals.
class Table : public ::testing::Test {
protected:
    void SetUp() override {
        qor_test::start_table();
        make_pack();
        for (CardCell* c : {YOURCARDS, MYCARDS, YOURMOVE, MYMOVE}) set_cells(c, {});
        setfillstyle(SOLID_FILL, TABLE_COLOUR);
        bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    }
    void TearDown() override {
        wait_hook() = nullptr;
        free_pack();
        qor_test::stop();
    }
};

}  // namespace eng_test
