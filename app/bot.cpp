// The self-play driver. It is fed to the platform as the input of last
// resort: whenever the game waits for input and nothing else gives any, it
// looks at the wait that is running and the hands, plans the keys and clicks
// a person would give, and hands them over one per wait. Its choices come
// from a generator of its own (--bot-seed), so the game's generator and with
// it the deal stay exactly those of the seed.
#include "app/bot.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "app/globals.h"
#include "app/run_options.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "ui/waits.h"

namespace {

struct Step {
    enum Kind { Key, Press, Release } kind;
    std::uint16_t code;
    int x, y;
};

constexpr std::uint16_t ENTER = 0x1C0D, SPACE = 0x3920, RIGHT = 0x4D00, LEFT = 0x4B00,
                        HIDDEN = 0x00F2, LETTER_Q = 0x1071;

std::deque<Step> plan;
std::uint32_t state = 1;

// xorshift32: the driver's own choices.
unsigned draw(unsigned n) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return n ? state % n : 0;
}
bool chance(unsigned in) { return draw(in) == 0; }

void key(std::uint16_t code) { plan.push_back({Step::Key, code, 0, 0}); }
void click(int x, int y) {
    plan.push_back({Step::Press, 0, x, y});
    plan.push_back({Step::Release, 0, x, y});
}

// Any key or a left click that is not a hot key ends a pause.
void plan_pause() {
    switch (draw(6)) {
        case 0: key(SPACE); break;
        case 1: key(LETTER_Q); break;
        case 2:
            if (MOUSE) {
                click(320, 200);
                break;
            }
            [[fallthrough]];
        default: key(ENTER); break;
    }
}

std::vector<int> cells_of_suit(int suit) {
    std::vector<int> out;
    for (int i = 0; i < KMAX; ++i)
        if (YOURCARDS[i].suit == suit) out.push_back(i);
    return out;
}

// A lead: some cards of one suit, now and then a mix the rules refuse.
std::vector<int> choose_lead() {
    int suit = YOURCARDS[draw(static_cast<unsigned>(KMAX))].suit;
    std::vector<int> same = cells_of_suit(suit);
    std::vector<int> pick;
    for (int c : same)
        if (chance(2)) pick.push_back(c);
    if (pick.empty()) pick.push_back(same[draw(static_cast<unsigned>(same.size()))]);
    if (chance(20)) {
        for (int i = 0; i < KMAX; ++i)
            if (YOURCARDS[i].suit != suit) {
                pick.push_back(i);
                break;
            }
    }
    return pick;
}

bool beats(const CardCell& led, const CardCell& laid) {
    if (laid.suit == led.suit) return laid.rank > led.rank;
    return laid.suit == TRUMP && led.suit != TRUMP;
}

// An answer: mostly an attempt to beat every led card, else cards given up;
// now and then the wrong number of cards, which the rules refuse.
std::vector<int> choose_answer() {
    int led = KMAX - OURK;
    std::vector<int> pick;
    std::vector<bool> used(4, false);
    if (!chance(4)) {
        for (int t = 0; t < led; ++t) {
            int best = -1;
            for (int i = 0; i < KMAX; ++i) {
                if (used[i] || !beats(MYMOVE[t], YOURCARDS[i])) continue;
                if (best < 0 || YOURCARDS[i].rank < YOURCARDS[best].rank) best = i;
            }
            if (best < 0) break;
            used[best] = true;
            pick.push_back(best);
        }
        if (static_cast<int>(pick.size()) != led) pick.clear();
    }
    if (pick.empty()) {
        std::vector<int> all;
        for (int i = 0; i < KMAX; ++i) all.push_back(i);
        for (int k = 0; k < led; ++k) {
            int j = static_cast<int>(draw(static_cast<unsigned>(all.size())));
            pick.push_back(all[j]);
            all.erase(all.begin() + j);
        }
    }
    if (chance(25)) {
        if (static_cast<int>(pick.size()) < KMAX) {
            for (int i = 0; i < KMAX; ++i)
                if (std::find(pick.begin(), pick.end(), i) == pick.end()) {
                    pick.push_back(i);
                    break;
                }
        } else if (pick.size() > 1) {
            pick.pop_back();
        }
    }
    return pick;
}

// The card selection: the marker starts on card 0; Right moves it on, Space
// takes the card under it, Enter confirms. Or the same with the mouse.
void plan_select() {
    if (chance(40)) {
        key(HIDDEN);
        key(HIDDEN);
    }
    if (OURK == 0 || KMAX == 1) {
        if (MOUSE && chance(3)) click(300, 280);
        else key(chance(2) ? SPACE : ENTER);
        return;
    }
    std::vector<int> pick = OURK == KMAX ? choose_lead() : choose_answer();
    std::sort(pick.begin(), pick.end());
    bool mouse = MOUSE && chance(3);
    if (mouse) {
        for (int c : pick) click(260 + 61 * c + 30, 282);
        click(320, 200);
        return;
    }
    int at = 0;
    if (chance(10)) {  // round the end: Left from the first card reaches the last
        key(LEFT);
        at = KMAX - 1;
    }
    for (int c : pick) {
        while (at != c) {
            key(RIGHT);
            at = (at + 1) % KMAX;
        }
        key(SPACE);
        if (chance(15)) {  // change of mind: put it back and take it again
            key(SPACE);
            key(SPACE);
        }
    }
    key(ENTER);
}

Wait planned_for = Wait::None;

// A wait that takes this many inputs in a row without ending is one the
// driver cannot answer: it leaves with an error instead of hanging.
constexpr int MAX_INPUTS_IN_ONE_WAIT = 5000;
int inputs_in_wait = 0;

bool feed() {
    if (MBS + YBS >= RUN.bot_matches) dos::exit(0);
    inputs_in_wait = WAITING == planned_for ? inputs_in_wait + 1 : 0;
    if (inputs_in_wait > MAX_INPUTS_IN_ONE_WAIT) {
        std::fprintf(stderr, "qor: the self-play driver is stuck in a wait it cannot answer\n");
        throw dos::ProgramEnd{4, false};
    }
    if (WAITING != planned_for || plan.empty()) {
        // A release still due belongs to the click already given: hand it over.
        bool release_due = !plan.empty() && plan.front().kind == Step::Release;
        if (!release_due) {
            plan.clear();
            planned_for = WAITING;
            if (WAITING == Wait::Select) plan_select();
            else plan_pause();
        }
    }
    Step s = plan.front();
    plan.pop_front();
    switch (s.kind) {
        case Step::Key: plat::key_arrived(s.code); break;
        case Step::Press:
            plat::pointer_moved(s.x, s.y);
            plat::buttons_changed(1);
            break;
        case Step::Release: plat::buttons_changed(0); break;
    }
    return true;
}

}  // namespace

void start_bot() {
    state = RUN.bot_seed ? RUN.bot_seed : 0x9E3779B9u;
    plan.clear();
    plat::set_feeder(feed);
}
