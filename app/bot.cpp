// The self-play driver. It is fed to the platform as the input of last
// resort: whenever the game waits for input and nothing else gives any, it
// looks at the wait that is running and the hands, plans the keys and clicks
// a person would give, and hands them over one per wait. Its choices come
// from a generator of its own (--bot-seed), so the game's generator and with
// it the deal stay exactly those of the seed.
//
// With --bot-chaos it also behaves as a restless person: now and then it
// opens every window from every wait that serves it (the menu by Esc or a
// right click, help with page turns, the sound switch, the top ten, the
// exit query answered no, the change of player answered no and sometimes
// yes), runs the menu's items from inside the menu and ends a match's
// dialog with the end of the game. Either way, once the matches asked for
// are finished it leaves as a person does: F10, then Y.
#include "app/bot.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <vector>

#include "state/globals.h"
#include "state/run_options.h"
#include "display/cards.h"
#include "display/table.h"
#include "rules/play.h"
#include "rules/scoring.h"
#include "rules/table.h"
#include "platform/backend.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/language.h"
#include "records/signin.h"
#include "ui/menu.h"
#include "toolkit/waits.h"

namespace {

struct Step {
    enum Kind { Key, Press, Release } kind;
    std::uint16_t code;
    int x, y;
    int buttons;  // Press: the button mask (1 left, 2 right)
};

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

void key(std::uint16_t code) { plan.push_back({Step::Key, code, 0, 0, 1}); }
void click(int x, int y) {
    plan.push_back({Step::Press, 0, x, y, 1});
    plan.push_back({Step::Release, 0, x, y, 1});
}
void right_click(int x, int y) {
    plan.push_back({Step::Press, 0, x, y, 2});
    plan.push_back({Step::Release, 0, x, y, 2});
}

// Matches seen finished, counted by the end-of-match dialogs the driver is
// asked to answer (one after every match ended in play; a change of player
// drops a match unfinished, except at the pause after its last deal, which
// books it without the dialog). The game's own counters stop at 32767, so
// they cannot count a long run.
int finished = 0;
bool in_dialog = false;
bool leaving() { return finished >= RUN.bot_matches; }

// Chaos: one of the six hot keys (Esc and a right click both open the menu)
// in a wait that serves them, before anything else of its plan.
bool plan_hot_key() {
    if (!RUN.bot_chaos || !chance(12)) return false;
    switch (draw(7)) {
        case 0: key(keys::ESC); break;
        case 1:
            if (MOUSE) right_click(320, 200);
            else key(keys::ESC);
            break;
        case 2: key(keys::F1); break;
        case 3:
            if (!chance(3)) return false;  // the change of player drops the match: rarer
            key(keys::F2);
            break;
        case 4: key(keys::F3); break;
        case 5: key(keys::F4); break;
        default: key(keys::F10); break;
    }
    return true;
}

// Any key or a left click that is not a hot key ends a pause.
void plan_pause() {
    switch (draw(6)) {
        case 0: key(keys::SPACE); break;
        case 1: key(keys::Q); break;
        case 2:
            if (MOUSE) {
                click(320, 200);
                break;
            }
            [[fallthrough]];
        default: key(keys::ENTER); break;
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
                if (used[i] || !card_beats(MYMOVE[t], YOURCARDS[i], TRUMP)) continue;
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
    if (leaving()) {
        key(keys::F10);
        return;
    }
    if (plan_hot_key()) return;
    if (chance(40)) {
        key(keys::ALT_242);
        key(keys::ALT_242);
    }
    if (OURK == 0 || KMAX == 1) {
        if (MOUSE && chance(3)) click(300, 280);
        else key(chance(2) ? keys::SPACE : keys::ENTER);
        return;
    }
    std::vector<int> pick = OURK == KMAX ? choose_lead() : choose_answer();
    std::sort(pick.begin(), pick.end());
    bool mouse = MOUSE && chance(3);
    if (mouse) {
        for (int c : pick) click(hand_x(c) + CARD_W / 2, YOUR_ROW + CARD_H / 2);
        click(320, 200);
        return;
    }
    int at = 0;
    if (chance(10)) {  // round the end: Left from the first card reaches the last
        key(keys::LEFT);
        at = KMAX - 1;
    }
    for (int c : pick) {
        while (at != c) {
            key(keys::RIGHT);
            at = (at + 1) % KMAX;
        }
        key(keys::SPACE);
        if (chance(15)) {  // change of mind: put it back and take it again
            key(keys::SPACE);
            key(keys::SPACE);
        }
    }
    key(keys::ENTER);
}

// The sign-in. The driver signs in under one name and password in every run,
// as a new player while the table of the ten best holds no record of that
// name, and to its own record once an earlier run has filed one.
constexpr auto BOT_NAME = cp866::text("Робот Qor           ");
constexpr char BOT_PASSWORD[] = "qor3";
constexpr int NEW_ROW = SIGNIN_NEW_ROW;  // the row of "Новый игрок"
int chosen_row = NEW_ROW;           // the row last chosen on the sign-in screen
bool right_password_given = false;  // the last password typed was the driver's own
bool own_record_refused = false;    // a record of its name that takes another password
Wait previous_wait = Wait::None;    // the wait planned for before the present one

int own_place() {
    if (own_record_refused) return -1;
    for (int i = 0; i < 10; ++i)
        if (REC[i].games != 0 && std::memcmp(REC[i].name, BOT_NAME.s, 20) == 0) return i;
    return -1;
}

void type(const char* text) {
    for (const char* c = text; *c; ++c) key(keys::for_char(static_cast<std::uint8_t>(*c)));
}

// Enter, or a left click, which the fields take as Enter.
void confirm() {
    if (MOUSE && chance(4)) click(320, 200);
    else key(keys::ENTER);
}

// The row: by the arrows from the marked row (Down runs over places 1 to 10,
// the new player and round again) and Enter, or a click on it.
void plan_signin_choice() {
    // Straight after a password the choice is back because the password was
    // refused, with the mark still on the row chosen; otherwise the screen is
    // new and marks "Новый игрок".
    const bool refused = previous_wait == Wait::SignInPassword;
    if (refused && right_password_given) own_record_refused = true;
    const int marked = refused ? chosen_row : NEW_ROW;
    const int place = own_place();
    const int target = place >= 0 ? place : NEW_ROW;
    if (MOUSE && chance(3)) {
        click(320, signin_row_y(target));
    } else {
        auto index = [](int row) { return row == NEW_ROW ? 10 : row; };
        for (int at = index(marked); at != index(target); at = (at + 1) % 11) key(keys::DOWN);
        key(keys::ENTER);
    }
    chosen_row = target;
}

void plan_signin_name() {
    if (chance(5)) {  // a slip of the finger, taken back
        key(keys::X);
        key(keys::BACKSPACE);
    }
    type(BOT_NAME.s);  // the trailing spaces too: the field takes up to 20
    confirm();
}

// Now and then a returning sign-in gives a wrong password first: the choice
// comes back with the mark on the same row, and the next try is right.
void plan_signin_password() {
    right_password_given = chosen_row == NEW_ROW || !chance(4);
    type(right_password_given ? BOT_PASSWORD : "wrong");
    confirm();
}

// The end-of-match dialog: another match; with chaos now and then the
// exit query (Esc, F10 or a right click, answered no) or the end of the
// game, which leads back to the sign-in.
void plan_continue() {
    if (leaving()) {
        key(keys::F10);
        return;
    }
    if (RUN.bot_chaos && chance(10)) {
        switch (draw(3)) {
            case 0: key(keys::ESC); break;
            case 1: key(keys::F10); break;
            default:
                if (MOUSE) right_click(320, 164);
                else key(keys::F10);
                break;
        }
        return;
    }
    if (RUN.bot_chaos && chance(12)) {
        if (MOUSE && chance(2)) {
            click(320, 186);
        } else {
            key(chance(2) ? keys::DOWN : keys::UP);
            key(chance(2) ? keys::SPACE : keys::ENTER);
        }
        return;
    }
    if (MOUSE && chance(3)) click(320, 164);
    else key(chance(2) ? keys::SPACE : keys::ENTER);
}

// The pause of getch: at the end F10; with chaos now and then a hot key.
void plan_getch() {
    if (leaving()) key(keys::F10);
    else if (!plan_hot_key()) plan_pause();
}

// The menu: its items by their keys, by the arrows and Enter or Space, or
// by a click on them; closed by Esc, a right click or a click outside.
void plan_menu() {
    if (leaving()) {
        key(keys::F10);
        return;
    }
    if (chance(2)) {
        switch (draw(4)) {
            case 0: key(keys::ESC); break;
            case 1:
                if (MOUSE) right_click(320, 170);
                else key(keys::ESC);
                break;
            case 2:
                if (MOUSE) click(100, 100);
                else key(keys::ESC);
                break;
            default: key(keys::ESC); break;
        }
        return;
    }
    unsigned item = draw(5);
    if (item == 1 && !chance(3)) item = 2;  // the change of player: rarer
    switch (draw(3)) {
        case 0: {
            constexpr std::uint16_t by_key[] = {keys::F1, keys::F2, keys::F3, keys::F4, keys::F10};
            key(by_key[item]);
            break;
        }
        case 1:
            if (MOUSE) {
                click(320, menu_item_y(static_cast<int>(item)));
                break;
            }
            [[fallthrough]];
        default: {
            // The highlight starts on the first item; up runs round from it.
            if (chance(2)) {
                for (unsigned k = 0; k < item; ++k) key(keys::DOWN);
            } else {
                for (unsigned k = 0; k < (MENU_ITEMS - item) % MENU_ITEMS; ++k) key(keys::UP);
            }
            key(chance(2) ? keys::ENTER : keys::SPACE);
            break;
        }
    }
}

// Help: a few page turns by key or by its two buttons, then any other key,
// a click outside or a right click closes it.
void plan_help() {
    for (unsigned n = draw(5); n > 0; --n) {
        bool forward = !chance(3);
        if (MOUSE && chance(3)) click(forward ? 355 : 285, 244);
        else key(forward ? keys::PGDN : keys::PGUP);
    }
    switch (draw(4)) {
        case 0:
            if (MOUSE) {
                right_click(320, 170);
                break;
            }
            [[fallthrough]];
        case 1:
            if (MOUSE) {
                click(60, 60);
                break;
            }
            [[fallthrough]];
        case 2: key(keys::ESC); break;
        default: key(keys::SPACE); break;
    }
}

// How often each wait was planned for, on stderr as the run leaves: the
// soak's evidence that every window was reached.
constexpr std::size_t WAIT_KINDS = std::size(WAIT_NAMES);
long planned[WAIT_KINDS] = {};

void report() {
    std::fprintf(stderr, "qor: %s",
                 lang_format("самоигра: сыграно партий: %d; планы по ожиданиям:",
                             "self-play: %d matches finished; plans by wait:", finished)
                     .c_str());
    for (std::size_t k = 1; k < WAIT_KINDS; ++k)
        if (planned[k]) std::fprintf(stderr, " %s %ld", WAIT_NAMES[k], planned[k]);
    std::fprintf(stderr, "\n");
}

// No to a yes/no query: N, Esc, or a left click off its window.
void answer_no() {
    switch (draw(3)) {
        case 0: key(keys::N); break;
        case 1: key(keys::ESC); break;
        default:
            if (MOUSE) click(60, 60);
            else key(keys::N);
            break;
    }
}

// The exit query: yes only to leave at the end; else no.
void plan_exit_query() {
    if (leaving()) {
        report();
        key(keys::Y);
        return;
    }
    answer_no();
}

// The change of player: mostly no (N, Esc, a click elsewhere), sometimes yes.
void plan_change_player() {
    if (!leaving() && chance(5)) {
        // Penalty points that end a match are left only at the pause after the deal
        // that decided the match: the yes books that match.
        if (match_over(game_table())) ++finished;
        if (MOUSE && chance(2)) click(320, 174);
        else key(keys::Y);
        return;
    }
    answer_no();
}

// The title screen: with chaos a right click, its exit query, the first
// time and now and then after.
bool title_right_clicked = false;
void plan_title() {
    if (RUN.bot_chaos && MOUSE && (!title_right_clicked || chance(2))) {
        title_right_clicked = true;
        right_click(320, 200);
    } else {
        plan_pause();
    }
}

Wait planned_for = Wait::None;

// A wait that takes this many inputs in a row without ending is one the
// driver cannot answer: it leaves with an error instead of hanging.
constexpr int MAX_INPUTS_IN_ONE_WAIT = 5000;
int inputs_in_wait = 0;

bool feed() {
    if (WAITING == Wait::Continue && !in_dialog) {
        ++finished;
        in_dialog = true;
    } else if (WAITING == Wait::Getch || WAITING == Wait::Select ||
               WAITING == Wait::SignInChoose) {
        in_dialog = false;
    }
    inputs_in_wait = WAITING == planned_for ? inputs_in_wait + 1 : 0;
    if (inputs_in_wait > MAX_INPUTS_IN_ONE_WAIT) {
        std::fputs(in_lang<const char*>("qor: самоигра застряла в ожидании, на которое не может ответить\n",
                                        "qor: the self-play driver is stuck in a wait it cannot answer\n"),
                   stderr);
        throw dos::ProgramEnd{4, false};
    }
    if (WAITING != planned_for || plan.empty()) {
        // A release still due belongs to the click already given: hand it over.
        bool release_due = !plan.empty() && plan.front().kind == Step::Release;
        if (!release_due) {
            plan.clear();
            previous_wait = planned_for;
            planned_for = WAITING;
            if (static_cast<std::size_t>(WAITING) < WAIT_KINDS) ++planned[static_cast<std::size_t>(WAITING)];
            switch (WAITING) {
                case Wait::Select: plan_select(); break;
                case Wait::SignInChoose: plan_signin_choice(); break;
                case Wait::SignInName: plan_signin_name(); break;
                case Wait::SignInPassword: plan_signin_password(); break;
                case Wait::Continue: plan_continue(); break;
                case Wait::Getch: plan_getch(); break;
                case Wait::Menu: plan_menu(); break;
                case Wait::Help: plan_help(); break;
                case Wait::ExitQuery: plan_exit_query(); break;
                case Wait::ExitTitle: click(320, 200); break;
                case Wait::ChangePlayer: plan_change_player(); break;
                case Wait::Title: plan_title(); break;
                default: plan_pause(); break;
            }
        }
    }
    Step s = plan.front();
    plan.pop_front();
    switch (s.kind) {
        case Step::Key: plat::key_arrived(s.code); break;
        case Step::Press:
            plat::pointer_moved(s.x, s.y);
            plat::buttons_changed(s.buttons);
            break;
        case Step::Release: plat::buttons_changed(0); break;
    }
    return true;
}

}  // namespace

void start_bot() {
    state = RUN.bot_seed ? RUN.bot_seed : 0x9E3779B9u;
    plan.clear();
    chosen_row = NEW_ROW;
    own_record_refused = false;
    finished = 0;
    in_dialog = false;
    title_right_clicked = false;
    for (long& n : planned) n = 0;
    plat::set_feeder(feed);
}
