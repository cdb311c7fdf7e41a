/*
 * Replays a trace of the card game line by line and reports the first line that breaks a rule.
 * Checker::line parses a line and hands it to State::event, which picks the handler for the
 * event's name. A handler compares the event with the state rebuilt from earlier ones (pack,
 * hands, scores, match, records), then moves that state on. Two small state machines, next for the
 * session and trick for the deal, say which event is due. A broken rule is thrown as Broken,
 * caught in Checker::line and kept as the finding, after which no further line is taken.
 */
#include "tools/tracecheck/tracecheck.h"

#include <algorithm>
#include <array>
#include <istream>
#include <sstream>
#include <vector>

#include "tools/tracecheck/json.h"

namespace tracecheck {

namespace {

// Rank runs from 0 to 8 and suit from 0 to 3, 36 cards in all. Ranks 4 to 8 are jack, queen, king,
// ten and ace, so the ten stands above the king.
struct Card {
    int rank = 0, suit = 0;
    bool operator==(const Card&) const = default;
};
using Cards = std::vector<Card>;

// The values index hand, score and won, and the other side is had as 1 - side, so they must stay 0
// and 1.
enum Side { Human = 0, Computer = 1 };
const char* side_name(int s) { return s == Human ? "human" : "computer"; }

// Ranks 4, 5 and 6 give 2, 3 and 4, rank 7 gives 10 and rank 8 gives 11. A suit thus holds 30
// points and the pack 120, the sum deal_end asks for.
int card_points(int rank) { return rank < 4 ? 0 : rank < 7 ? rank - 2 : rank + 3; }

// Within one suit only a higher rank beats, in trumps too. Across suits only a trump on a plain
// card does.
bool beats(Card led, Card laid, int trump) {
    if (laid.suit == led.suit) return laid.rank > led.rank;
    return laid.suit == trump && led.suit != trump;
}

// The test for a special hand, with its reordering of a hand of four that
// holds three aces (the aces to cells 0 to 2).
int special_hand(Cards& h, int trump) {
    // The hand may have any size: the tests on h[0] to h[3] are reached only when kmax is 4.
    const std::size_t kmax = h.size();
    if (kmax == 4 && h[1].suit == h[0].suit && h[2].suit == h[0].suit && h[3].suit == h[0].suit)
        return 4;
    // Four cards that are all tens or aces count 4 as soon as one is a trump; without a trump they
    // only add one to the count below.
    bool high = kmax == 4 && std::all_of(h.begin(), h.end(), [](Card c) { return c.rank > 6; });
    if (high && std::any_of(h.begin(), h.end(), [&](Card c) { return c.suit == trump; })) return 4;
    // The count reaches 4 in two ways: three aces with the trump ace among them (3 + 1), or three
    // plain aces beside a plain ten (1 + 3). Three plain aces beside a lower card count 3 and are
    // no special hand.
    int count = high ? 1 : 0;
    bool trump_ace = false;
    for (Card c : h)
        if (c.rank == 8) {
            ++count;
            trump_ace = trump_ace || c.suit == trump;
        }
    if (trump_ace) ++count;
    if (count != 4) return 0;
    // A hand of three gets here only when it is three aces with the trump ace, so there is nothing
    // to reorder.
    if (kmax != 4) return 3;
    // Exactly one of the four is no ace here. Swapping it into cell 3 leaves the aces in cells 0
    // to 2, where lead expects the cards laid; if it is in cell 3 already, the swap changes
    // nothing.
    for (std::size_t i = 0; i < 4; ++i)
        if (h[i].rank != 8) {
            std::swap(h[i], h[3]);
            break;
        }
    return 3;
}

// Positions of the cards in the hand, in the order given; false when one is
// not there or comes twice.
bool positions(const Cards& hand, const Cards& cards, std::vector<std::size_t>* at) {
    at->clear();
    for (Card c : cards) {
        auto it = std::find(hand.begin(), hand.end(), c);
        if (it == hand.end()) return false;
        std::size_t p = static_cast<std::size_t>(it - hand.begin());
        // A card named twice is found at the same cell again, which is how a repeat shows.
        if (std::find(at->begin(), at->end(), p) != at->end()) return false;
        at->push_back(p);
    }
    return true;
}

// Each card must be in the hand, as erasing at end() is undefined. The callers make sure of it
// with positions first.
void take_out(Cards& hand, const Cards& cards) {
    for (Card c : cards) hand.erase(std::find(hand.begin(), hand.end(), c));
}

// The classic computer's choices, as its rules give them: a lead of one
// whole suit, and an answer that beats every led card or gives cards up.
// Cards of a hand are looked at in cell order; of equal ranks (one suit)
// the first.
bool high(Card c) { return c.rank > 6; }
// A card the computer would sooner give up than spend a trump: a plain one up to the jack.
bool low_plain(Card c, int trump) { return c.rank <= 4 && c.suit != trump; }
int count_suit(const Cards& h, int suit) {
    return static_cast<int>(std::count_if(h.begin(), h.end(), [&](Card c) { return c.suit == suit; }));
}
// Gives the cell of the lowest card that keep accepts, or -1 when there is none. The strict
// comparison leaves the first of equal ranks chosen.
template <class Keep>
int lowest(const Cards& h, Keep keep) {
    int best = -1;
    for (std::size_t i = 0; i < h.size(); ++i)
        if (keep(h[i]) && (best < 0 || h[i].rank < h[static_cast<std::size_t>(best)].rank)) best = static_cast<int>(i);
    return best;
}

// Returns the whole chosen suit in cell order, and lead compares it with the trace card by card,
// so the order counts as well as the choice. The human's hand is looked at only once the pack is
// out.
Cards classic_lead(const Cards& hand, int trump, bool pack_empty, const Cards& human) {
    int chosen = -1;
    // With the pack out, the first plain suit that the computer holds and the human lacks is led
    // at once; the rules below are then skipped.
    for (int s = 0; pack_empty && s < 4 && chosen < 0; ++s)
        if (s != trump && count_suit(hand, s) > 0 && count_suit(human, s) == 0) chosen = s;
    if (chosen < 0) {
        int longest = 0;
        chosen = trump;
        // The longest plain suit wins, and of equally long ones the lowest suit number, since only
        // a greater count replaces it. A hand of trumps alone keeps chosen at trump.
        for (int s = 0; s < 4; ++s)
            if (s != trump && count_suit(hand, s) > longest) {
                longest = count_suit(hand, s);
                chosen = s;
            }
        // Every plain suit held has just one card here. A lone ten or ace is not led if a lower
        // plain card will do: with trump 0 and the hand [7,1], [3,2], [5,0], the lead becomes
        // [3,2].
        if (longest == 1 && hand.size() > 1) {
            Card c = *std::find_if(hand.begin(), hand.end(), [&](Card x) { return x.suit == chosen; });
            if (high(c)) {
                for (Card x : hand)
                    if (x.suit != trump && x.rank < c.rank) {
                        c = x;
                        chosen = x.suit;
                    }
                // All the plain cards are tens or aces, so the trumps go instead, every one of
                // them.
                if (high(c) && count_suit(hand, trump) > 0) chosen = trump;
            }
        }
    }
    Cards laid;
    for (Card c : hand)
        if (c.suit == chosen) laid.push_back(c);
    return laid;
}

// Works in two passes: first it tries to beat each led card in turn, each time with a card taken
// out of h, and if one cannot or should not be beaten it starts again from the full hand and gives
// up its cheapest cards. The hand must hold at least as many cards as were led; answer has checked
// that before it calls this.
Cards classic_answer(const Cards& led, const Cards& hand, int trump, bool pack_empty) {
    const bool single = led.size() == 1;
    Cards h = hand, answers;
    bool beaten = true;
    for (Card y : led) {
        const bool y_trump = y.suit == trump;
        const bool has_low_plain = std::any_of(h.begin(), h.end(), [&](Card c) { return low_plain(c, trump); });
        int pick = -1;
        // Equal rank cannot really occur, as each card exists once, so this asks whether a higher
        // card of the suit is held. When one is, the trump branch is not tried, even if the card
        // is then withheld.
        if (std::any_of(h.begin(), h.end(), [&](Card c) { return c.suit == y.suit && c.rank >= y.rank; })) {
            // A single led trump is let go when a low plain card can be given up for it.
            if (!(single && y_trump && has_low_plain))
                pick = lowest(h, [&](Card c) { return c.suit == y.suit && c.rank > y.rank; });
        } else if (count_suit(h, trump) > 0 && !y_trump && !(single && y.rank < 5 && has_low_plain)) {
            pick = lowest(h, [&](Card c) { return c.suit == trump; });
        }
        // One led card left unbeaten loses the whole trick, so the search stops and the cards
        // picked so far go back.
        if (pick < 0) {
            beaten = false;
            break;
        }
        answers.push_back(h[static_cast<std::size_t>(pick)]);
        h.erase(h.begin() + pick);
    }
    if (beaten) {
        // Each answer raised to the best card of its suit held, a jack or
        // better; a trump not once the pack is out.
        for (Card& a : answers) {
            if (a.suit == trump && pack_empty) continue;
            // The swap puts the lower card into h, and going through all the cells ends with the
            // best one in the answer. With [4,1] led and [3,1], [5,1], [8,1] held in plain suit 1,
            // the pick is 5 and the answer is raised to 8.
            for (Card& c : h)
                if (c.suit == a.suit && c.rank > a.rank && c.rank > 3) std::swap(a, c);
        }
        return answers;
    }
    h = hand;
    answers.clear();
    for (std::size_t t = 0; t < led.size(); ++t) {
        int pick;
        if (count_suit(h, trump) == static_cast<int>(h.size())) {
            pick = lowest(h, [](Card) { return true; });
        } else {
            // At least one plain card is held here, so the search finds a cell.
            pick = lowest(h, [&](Card c) { return c.suit != trump; });
            // Rather than lose a ten or an ace, the last card below a ten is given up, even a
            // trump. With trump 0 and [7,1], [5,0], [3,0] held, that is [3,0]. If there is no such
            // card, the high plain one goes.
            if (high(h[static_cast<std::size_t>(pick)]))
                for (int i = static_cast<int>(h.size()) - 1; i >= 0; --i)
                    if (h[static_cast<std::size_t>(i)].rank < 7) {
                        pick = i;
                        break;
                    }
        }
        answers.push_back(h[static_cast<std::size_t>(pick)]);
        h.erase(h.begin() + pick);
    }
    return answers;
}

// Who deals what from a full pack: the human the first of every pair.
void deal_from(const Cards& pack, std::size_t* cursor, Cards* your, Cards* my) {
    // Only your is measured, so both hands must be equally long on entry. Once the pack is used up
    // nothing is dealt and the cursor stays.
    while (your->size() < 4 && *cursor + 1 < pack.size()) {
        your->push_back(pack[(*cursor)++]);
        my->push_back(pack[(*cursor)++]);
    }
}

// The game's counters are 16 bits wide and stop at their ends.
int sat(long v) { return static_cast<int>(std::clamp(v, -32768L, 32767L)); }

// A score of -1 means the loser took no trick and costs 6, while 0 means tricks without points and
// costs 4. From 31 points on it is 2.
int penalty(int loser_points) { return loser_points < 0 ? 6 : loser_points <= 30 ? 4 : 2; }

// Thrown by broken and caught in Checker::line, which adds the line number. A handler may have
// changed part of the state by then, which does no harm because no later line is checked.
struct Broken {
    std::string rule;
};

[[noreturn]] void broken(std::string rule) { throw Broken{std::move(rule)}; }
// The text is built before the call, even when the rule holds, so whatever goes into it must be
// valid in both cases.
void require(bool ok, const std::string& rule) {
    if (!ok) broken(rule);
}

// The reference points into ev and is good only as long as ev lives.
const Json& key(const Json& ev, const char* name) {
    const Json* v = ev.find(name);
    if (!v) broken(std::string("key '") + name + "' missing");
    return *v;
}
long long integer(const Json& ev, const char* name) {
    const Json& v = key(ev, name);
    require(v.kind == Json::Int, std::string("'") + name + "' is not an integer");
    return v.i;
}
// Used for the game's own counters, which must fit the range that sat keeps them in.
int small(const Json& ev, const char* name) {
    long long v = integer(ev, name);
    require(v >= -32768 && v <= 32767, std::string("'") + name + "' does not fit 16 bits");
    return static_cast<int>(v);
}
bool boolean(const Json& ev, const char* name) {
    const Json& v = key(ev, name);
    require(v.kind == Json::Bool, std::string("'") + name + "' is not a boolean");
    return v.b;
}
std::string text(const Json& ev, const char* name) {
    const Json& v = key(ev, name);
    require(v.kind == Json::String, std::string("'") + name + "' is not a string");
    return v.s;
}
int side(const Json& ev, const char* name) {
    std::string s = text(ev, name);
    require(s == "human" || s == "computer", std::string("'") + name + "' is not a side");
    return s == "human" ? Human : Computer;
}
// The ranges matter beyond the message: shuffle uses rank and suit to index its 36 flags.
Card card(const Json& v) {
    require(v.kind == Json::Array && v.items.size() == 2 && v.items[0].kind == Json::Int &&
                v.items[1].kind == Json::Int,
            "a card is not [rank, suit]");
    Card c{static_cast<int>(v.items[0].i), static_cast<int>(v.items[1].i)};
    require(c.rank >= 0 && c.rank <= 8 && c.suit >= 0 && c.suit <= 3,
            "a card's rank or suit is out of range");
    return c;
}
// An empty array passes as no cards, so a handler that needs some has to check for itself.
Cards cards(const Json& ev, const char* name) {
    const Json& v = key(ev, name);
    require(v.kind == Json::Array, std::string("'") + name + "' is not a set of cards");
    Cards out;
    for (const Json& c : v.items) out.push_back(card(c));
    return out;
}

// The penalty points of the computer (mn) and of the human (yn), and the multiplier for the next
// deal that has a winner. The side that reaches 12 loses the match.
struct Match {
    int mn = 0, yn = 0, koef = 1;
    bool operator==(const Match&) const = default;
};

struct Record {
    std::string name;
    int rating = 0, games = 0, wins = 0;
};

// Place order of the records: rating higher first, then fewer games, then
// more wins. True when a may stand above b.
bool in_order(const Record& a, const Record& b) {
    if (a.rating != b.rating) return a.rating > b.rating;
    if (a.games != b.games) return a.games < b.games;
    // Two equal records are in order either way round.
    return a.wins >= b.wins;
}

}  // namespace

// Holds everything rebuilt from the trace. The handlers below depend on being called through
// event, which keeps last_ev and lets nothing in before start or after exit.
struct Checker::State {
    std::optional<Finding> finding;
    Tally tally;
    int line_no = 0;
    bool started = false, exited = false;
    // Set after every accepted event, also one of a name not known here, so "just before" in the
    // rules means the very line before.
    std::string last_ev;
    // An arena's trace: matches between two policies, each on a table of
    // its own (the rating, the first lead and the multiplier start afresh),
    // with no sign-in, records or dialog.
    bool arena = false;
    // The computer plays the classic rules (unless the trace says another
    // policy plays it): its every lead and answer is then checked as those
    // rules give it.
    bool classic_computer = true;

    // What must come next, besides what may come at any time.
    enum class Next { SignIn, Play, MatchEnd, Records, Continue, PlayerChange } next = Next::SignIn;
    // Runs None, Give, Lead, Answer, Taken, then back to Give for the next trick, or to Over when
    // the cards are used up. deal_end returns it to None, and so does a change of player, which
    // may abandon a deal at any step.
    enum class Trick { None, Give, Lead, Answer, Taken, Over } trick = Trick::None;

    // The pack as last shuffled and the shuffles since the last give.
    Cards pack;
    // Cards of pack already dealt; at 36 the pack is out, which changes the classic computer's
    // play.
    std::size_t cursor = 0;
    std::vector<Cards> packs_since_give;  // the deal's own pack first, then each redeal's

    // The deal.
    int trump = 0, move = Human, first_move = Human;
    // The first lead passes to the other side after the pause that follows
    // a scored deal, also when the player is changed in that pause.
    bool pass_first_move = false;
    void passed() {
        if (pass_first_move) first_move = 1 - first_move;
        pass_first_move = false;
    }
    Cards hand[2];
    Cards led;
    int leader = Human, taker = Human;
    Cards answered;
    // -1 until the side takes its first trick of the deal. That keeps a side without a trick apart
    // from one with tricks worth nothing, and penalty needs the difference.
    int score[2] = {-1, -1};  // the human's, the computer's

    // The match and the player. After a change of player the penalty points
    // and the multiplier may be kept or start afresh: both are accepted
    // until the next deal shows which.
    Match match, match_alt;
    bool match_alt_open = false;
    int rating = 0, games = 0, wins = 0;
    std::string name;
    int won[2] = {0, 0};  // YBS, MBS
    // Whether the next match booked may count the matches won from zero again: set by a sign-in,
    // cleared by match_end.
    bool won_may_reset = false;
    std::array<Record, 10> rec{};

    // Takes the player's record from the event as the base for later checks, since the trace need
    // not have shown it before. The match is left alone: what becomes of it after a change of
    // player is settled by deal_end.
    void signin(const Json& ev) {
        require(next == Next::SignIn, "a sign-in while a match or a dialog is under way");
        name = text(ev, "name");
        bool is_new = boolean(ev, "new");
        const Json& place = key(ev, "place");
        if (is_new) require(place.kind == Json::Null, "a new player has a place");
        else
            require(place.kind == Json::Int && place.i >= 0 && place.i <= 9,
                    "a returning player's place is not 0 to 9");
        rating = small(ev, "rating");
        games = small(ev, "games");
        wins = small(ev, "wins");
        if (is_new) require(rating == 0 && games == 0 && wins == 0, "a new player's record is not empty");
        require(games >= 0 && wins >= 0 && wins <= games, "games and wins do not fit together");
        won_may_reset = true;
        next = Next::Play;
        trick = Trick::None;
        ++tally.signins;
    }

    // The player's record moved to the other computer's table as a match
    // against it begins: the rating, games and wins are that record's.
    void table(const Json& ev) {
        // last_ev covers the moment after deal_start, when trick is already Give but no card has
        // been dealt. The computer event may stand between the two, but not after this one, as it
        // must follow deal_start directly.
        require(next == Next::Play &&
                    (trick == Trick::None || last_ev == "deal_start" || last_ev == "computer"),
                "the record moves to another table in the middle of a deal or a dialog");
        const std::string who = text(ev, "computer");
        require(who == "classic" || who == "expert", "the table is neither classic nor expert");
        const Json& place = key(ev, "place");
        require(place.kind == Json::Null || (place.kind == Json::Int && place.i >= 0 && place.i <= 9),
                "the place in the other table is not 0 to 9 or null");
        rating = small(ev, "rating");
        games = small(ev, "games");
        wins = small(ev, "wins");
        if (place.kind == Json::Null)
            require(rating == 0 && games == 0 && wins == 0, "a fresh record in the other table is not empty");
        require(games >= 0 && wins >= 0 && wins <= games, "games and wins do not fit together");
    }

    // Accepted at any time. Whether it had a place is found out later, by deal_start through
    // last_ev and by give through the redeal count.
    void shuffle(const Json& ev) {
        Cards p = cards(ev, "pack");
        require(p.size() == 36, "a shuffle does not hold 36 cards");
        std::vector<bool> seen(36, false);
        for (Card c : p) {
            // Numbers the cards 0 to 35, so [8,3] is 8 * 4 + 3 = 35. With 36 cards and no number
            // twice, the pack is complete.
            int k = c.rank * 4 + c.suit;
            require(!seen[k], "a shuffle holds a card twice");
            seen[k] = true;
        }
        pack = p;
        cursor = 0;
        packs_since_give.push_back(p);
    }

    void deal_start(const Json& ev) {
        require(next == Next::Play, "a deal starts outside a match");
        require(trick == Trick::None, "a deal starts while another is under way");
        require(last_ev == "shuffle", "a deal starts without a shuffle just before");
        // The turn has to pass before the lead is compared with first_move just below.
        passed();
        trump = small(ev, "trump");
        require(trump >= 0 && trump <= 3, "the trump is not a suit");
        move = side(ev, "lead");
        require(move == first_move, "the first lead of the deal is not the side whose turn it is "
                                    "(the human leads the first deal, then it alternates)");
        hand[0].clear();
        hand[1].clear();
        score[0] = score[1] = -1;
        // Drops what was shuffled before the deal's own pack, so that give can take the size less
        // one as the number of redeals.
        packs_since_give.assign(1, pack);
        trick = Trick::Give;
    }

    // Comes before every trick, also when the pack is out and no card is dealt. It deals from the
    // pack into copies and sets the hands only once all the checks have passed.
    void give(const Json& ev) {
        require(trick == Trick::Give, "a give where no trick is due");
        require(hand[0].size() == hand[1].size(), "the hands differ in size before a give");
        long long redeals = integer(ev, "redeals");
        require(redeals >= 0, "a negative redeal count");
        const long long shuffled =
            packs_since_give.empty() ? 0 : static_cast<long long>(packs_since_give.size()) - 1;
        require(shuffled == redeals, "the redeal count is not the number of shuffles since the deal began");
        // The copies hold the cards kept from the last trick; the new ones are put behind them.
        Cards your = hand[0], my = hand[1];
        std::size_t at = cursor;
        if (redeals > 0) {
            require(hand[0].empty(), "a redeal after the first give of a deal");
            // Each pack but the last must have shown a special hand on the
            // first four cards each.
            for (std::size_t k = 0; k + 1 < packs_since_give.size(); ++k) {
                // Fresh copies for each pack, as special_hand may reorder what it is given.
                Cards y, m;
                std::size_t c = 0;
                deal_from(packs_since_give[k], &c, &y, &m);
                bool special = special_hand(y, trump) != 0 || special_hand(m, trump) != 0;
                require(special, "a redeal without a special hand in the first four cards");
            }
            your.clear();
            my.clear();
            // Only the last pack is played, so the hands are dealt anew from its first card.
            at = 0;
        }
        deal_from(pack, &at, &your, &my);
        require(cards(ev, "your") == your, "the human's hand is not the next cards of the pack "
                                           "(every first card of a pair, the human first)");
        // The computer may rearrange the cards it kept; the new ones come behind.
        Cards got_my = cards(ev, "my");
        // For a hand of four with two kept, cells 0 and 1 may be swapped, while cells 2 and 3 must
        // be the new cards in pack order. The size is compared first, which keeps the later ranges
        // inside got_my.
        const std::size_t kept = hand[1].size();
        bool same = got_my.size() == my.size() &&
                    std::equal(my.begin() + static_cast<long>(kept), my.end(),
                               got_my.begin() + static_cast<long>(kept)) &&
                    std::is_permutation(my.begin(), my.begin() + static_cast<long>(kept),
                                        got_my.begin());
        require(same, "the computer's hand is not the next cards of the pack "
                      "(every second card of a pair)");
        // The computer's own order is taken over because special_hand and the classic rules go by
        // cells.
        my = got_my;
        // The cards left in the pack: 28 after the first give, 0 once it is out.
        require(small(ev, "kolvo") == static_cast<int>(36 - at), "kolvo is not the cards left");
        require(small(ev, "kmax") == static_cast<int>(your.size()), "kmax is not the hand size");
        require(your.size() <= 4, "a hand of more than four cards");
        // Eight cards dealt can only be the first give of a deal. The test runs on copies, so the
        // hands keep the order the trace gave.
        if (at == 8) {
            Cards y = your, m = my;
            require(special_hand(y, trump) == 0 && special_hand(m, trump) == 0,
                    "a special hand on the first four cards was not redealt");
        }
        cursor = at;
        hand[0] = your;
        hand[1] = my;
        packs_since_give.clear();
        tally.redeals += redeals;
        trick = Trick::Lead;
    }

    // Checks that the refusal was right: a lead is refused only for mixed suits, an answer only
    // for a wrong number of cards. Nothing but the tally changes, so the same move is still due.
    void refused(const Json& ev) {
        require(side(ev, "side") == Human, "a refused pick of the computer's");
        std::string role = text(ev, "role");
        Cards pick = cards(ev, "cards");
        std::vector<std::size_t> at;
        require(!pick.empty(), "a refused pick without cards");
        require(positions(hand[Human], pick, &at) && std::is_sorted(at.begin(), at.end()),
                "a refused pick is not cards of the human's hand in hand order");
        if (role == "lead") {
            require(trick == Trick::Lead && move == Human, "a refused lead when the human does not lead");
            bool one_suit = std::all_of(pick.begin(), pick.end(),
                                        [&](Card c) { return c.suit == pick[0].suit; });
            require(!one_suit, "a lead of one suit was refused");
        } else if (role == "answer") {
            require(trick == Trick::Answer && leader == Computer,
                    "a refused answer when the human does not answer");
            require(pick.size() != led.size(), "an answer of as many cards as were led was refused");
        } else {
            broken("a refused pick's role is neither lead nor answer");
        }
        ++tally.refused;
    }

    // A special hand, when there is one, must be laid and may come out of turn; otherwise the side
    // in move leads cards of one suit. Either way the cards leave the hand here and wait in led
    // for the answer.
    void lead(const Json& ev) {
        require(trick == Trick::Lead, "a lead where none is due");
        int s = side(ev, "side");
        Cards laid = cards(ev, "cards");
        int qorv = small(ev, "qorv");
        require(qorv == 0 || qorv == 3 || qorv == 4, "qorv is not 0, 3 or 4");
        // The special hands are looked for before every trick of hands of
        // three or more; both tests run, the side due to lead has priority.
        int code[2] = {0, 0};
        // Both hands have the same size, so one is enough to ask. The calls work on the real
        // hands, and the aces they move to the front stay there for the checks below and for later
        // tricks.
        if (hand[0].size() >= 3) {
            code[Human] = special_hand(hand[Human], trump);
            code[Computer] = special_hand(hand[Computer], trump);
        }
        int other = 1 - move;
        // The side to lead wins if both hold one; -1 means an ordinary lead.
        int played = code[move] ? move : code[other] ? other : -1;
        if (played < 0) {
            require(qorv == 0, "a special hand was laid that neither hand holds");
            require(s == move, std::string("the ") + side_name(s) + " led out of turn");
            require(!laid.empty(), "an empty lead");
            require(std::all_of(laid.begin(), laid.end(), [&](Card c) { return c.suit == laid[0].suit; }),
                    "an ordinary lead of more than one suit");
            std::vector<std::size_t> at;
            require(positions(hand[s], laid, &at), "the lead is not cards of the leader's hand");
            if (s == Human)
                require(std::is_sorted(at.begin(), at.end()), "the human's lead is not in hand order");
            if (s == Computer && classic_computer)
                require(laid == classic_lead(hand[Computer], trump, cursor >= 36, hand[Human]),
                        "the computer's lead is not the one its rules choose");
            take_out(hand[s], laid);
        } else {
            require(qorv == code[played], "the special hand's code is not the one its cards give");
            require(s == played, std::string("the special hand of the ") + side_name(played) +
                                     " was due, not the " + side_name(s) + "'s");
            Cards& h = hand[played];
            // The code is also the number of cards laid: all four, or the three aces that
            // special_hand put in front.
            Cards expect(h.begin(), h.begin() + qorv);
            require(laid == expect, "the special hand's cards are not its first cells");
            Cards rest;
            // Three aces out of four leave cell 3 in the hand. In the other cases the hand is now
            // empty.
            if (qorv == 3 && h.size() == 4) rest.push_back(h[3]);
            h = rest;
            ++tally.special_hands;
        }
        led = laid;
        leader = s;
        trick = Trick::Answer;
    }

    // The taker is worked out from the cards and compared with the one in the trace. The
    // computer's answer is matched cell by cell with the lead, the human's by the pairing below.
    void answer(const Json& ev) {
        require(trick == Trick::Answer, "an answer where none is due");
        int s = side(ev, "side");
        require(s == 1 - leader, "the leader answered its own lead");
        Cards laid = cards(ev, "cards");
        int t = side(ev, "taker");
        require(laid.size() == led.size(), "the answer does not hold as many cards as the lead");
        std::vector<std::size_t> at;
        require(positions(hand[s], laid, &at), "the answer is not cards of the answerer's hand");
        if (s == Computer && classic_computer)
            require(laid == classic_answer(led, hand[Computer], trump, cursor >= 36),
                    "the computer's answer is not the one its rules choose");
        if (s == Computer) {
            bool all = true;
            for (std::size_t i = 0; i < led.size(); ++i) all = all && beats(led[i], laid[i], trump);
            require(t == (all ? Computer : Human),
                    all ? "the computer's answer beats every led card but did not take"
                        : "the computer's answer does not beat every led card but took");
        } else {
            // The human's cards pair with the led cells as the rules pair
            // them: the lowest higher card of the suit, else the first trump.
            std::vector<std::size_t> order = at;
            // Sorted into hand order, so that the first trump means the first in the hand. The
            // list at keeps the order of laying for the check at the end.
            std::sort(order.begin(), order.end());
            Cards unpaired;
            for (std::size_t p : order) unpaired.push_back(hand[Human][p]);
            Cards paired;
            for (Card l : led) {
                int best = -1;
                for (std::size_t k = 0; k < unpaired.size(); ++k)
                    if (unpaired[k].suit == l.suit && unpaired[k].rank > l.rank &&
                        (best < 0 || unpaired[k].rank < unpaired[best].rank))
                        best = static_cast<int>(k);
                // Trumps help only against a plain card; a led trump needs a higher trump, which
                // the search above would have found.
                if (best < 0 && l.suit != trump)
                    for (std::size_t k = 0; k < unpaired.size() && best < 0; ++k)
                        if (unpaired[k].suit == trump) best = static_cast<int>(k);
                // One led card without a partner leaves paired short, and so the trick to the
                // computer.
                if (best < 0) break;
                paired.push_back(unpaired[best]);
                unpaired.erase(unpaired.begin() + best);
            }
            bool takes = paired.size() == led.size();
            require(t == (takes ? Human : Computer),
                    takes ? "the human's answer beats every led card but did not take"
                          : "the human's answer fails to beat but took");
            // With 4 and 6 of one plain suit led and 5 and 8 of it laid, 5 pairs with 4 and 8 with
            // 6, so the event must list 5 before 8, whatever their order in the hand.
            if (takes) require(laid == paired, "the human's taking answer is not in pairing order");
            else
                require(std::is_sorted(at.begin(), at.end()),
                        "the human's beaten answer is not in hand order");
        }
        take_out(hand[s], laid);
        require(hand[0].size() == hand[1].size(), "the hands differ in size after a trick");
        answered = laid;
        taker = t;
        trick = Trick::Taken;
    }

    void trick_taken(const Json& ev) {
        require(trick == Trick::Taken, "a trick where no answer was judged");
        require(side(ev, "taker") == taker, "the trick's taker is not the answer's");
        int points = 0;
        for (Card c : led) points += card_points(c.rank);
        for (Card c : answered) points += card_points(c.rank);
        require(small(ev, "points") == points, "the trick's points are not the card points of both rows");
        // The first trick turns -1 into 0 before the points are added; otherwise every total would
        // be one too low.
        if (score[taker] < 0) score[taker] = 0;
        score[taker] += points;
        require(small(ev, "yourscore") == score[Human], "yourscore is not the running total");
        require(small(ev, "myscore") == score[Computer], "myscore is not the running total");
        move = taker;
        ++tally.tricks;
        // While either the pack or the hands still hold cards another give follows, even one that
        // deals nothing.
        trick = cursor >= 36 && hand[0].empty() ? Trick::Over : Trick::Give;
    }

    // Relies on the two scores making 120, so that the computer's alone shows who won the deal.
    // With 25 against 95 and koef 2, the human gets 4 * 2 = 8 penalty points and koef returns to
    // 1.
    static Match scored(Match m, int ys, int ms) {
        if (ms == 60) {
            m.koef = sat(2L * m.koef);
            return m;
        }
        if (ms > 60) m.yn = sat(m.yn + static_cast<long>(penalty(ys)) * m.koef);
        else m.mn = sat(m.mn + static_cast<long>(penalty(ms)) * m.koef);
        if (m.koef > 1) m.koef = 1;
        return m;
    }

    void deal_end(const Json& ev) {
        require(trick == Trick::Over, "a deal ends before the pack and both hands are used up");
        int ys = small(ev, "yourscore"), ms = small(ev, "myscore");
        require(ys == score[Human] && ms == score[Computer], "the deal's scores are not the tricks' totals");
        // A side without a trick has -1, which counts as 0 here.
        require(std::max(ys, 0) + std::max(ms, 0) == 120, "the deal's points do not sum to 120");
        // A side that takes every trick wins by 120 - (-1) = 121, so a rating of 0 would become
        // 121 and is set to 120. It is the new rating that is compared, not the difference: 50
        // becomes 171 and stays so.
        int r = sat(static_cast<long>(rating) + ys - ms);
        if (r == 121) r = 120;
        if (r == -121) r = -120;
        require(small(ev, "rating") == r, "the rating is not the old one plus the difference "
                                          "(121 and -121 clamped to 120 and -120)");
        rating = r;
        Match got{small(ev, "mn"), small(ev, "yn"), small(ev, "koef")};
        Match want = scored(match, ys, ms);
        bool ok = got == want;
        // The first deal scored after a change of player shows by its numbers whether the match
        // went on or began afresh; got then becomes the one match to go on from.
        if (!ok && match_alt_open) ok = got == scored(match_alt, ys, ms);
        require(ok, ms == 60 ? "a 60:60 deal must double koef and give no penalty points"
                             : "the penalty points (6, 4 or 2 by the loser's points, times koef) or "
                               "koef back to 1 are wrong");
        match = got;
        match_alt_open = false;
        pass_first_move = true;
        trick = Trick::None;
        ++tally.deals;
        // Until match_end has booked the match, a new deal, a sign-in, records, a change of player
        // and the exit are all refused.
        if (match.mn >= 12 || match.yn >= 12) next = Next::MatchEnd;
    }

    void arena_start(const Json& ev) {
        require(next == Next::SignIn && tally.deals == 0, "an arena after the play began");
        // Read only to make sure that the key is there and holds a string.
        text(ev, "player");
        classic_computer = text(ev, "opponent") == "classic";
        arena = true;
    }

    // Starts the rating, the first lead and the match afresh. The games, the wins and the matches
    // won are left as they are, and so run on from one arena match to the next.
    void match_start(const Json& ev) {
        require(arena, "a match_start outside an arena");
        require(next == Next::SignIn || next == Next::Play, "a match starts before the last one ended");
        require(trick == Trick::None, "a match starts in the middle of a deal");
        integer(ev, "match");
        next = Next::Play;
        rating = 0;
        first_move = Human;
        pass_first_move = false;
        match = Match{};
        match_alt_open = false;
    }

    // Books the match: the event's counts must be the running ones plus this match, with the
    // saturation of sat. The points and koef then start again, and an arena goes straight to its
    // next match without records or dialog.
    void match_end(const Json& ev) {
        require(next == Next::MatchEnd, "a match ends before a side reaches 12 penalty points");
        passed();
        int w = side(ev, "winner");
        int want = match.yn >= 12 ? Computer : Human;
        require(w == want, "the match's winner is wrong (12 penalty points of the human: the computer wins)");
        int mbs = small(ev, "mbs"), ybs = small(ev, "ybs");
        int kept[2] = {won[0], won[1]};
        kept[w] = sat(kept[w] + 1L);
        bool ok = ybs == kept[Human] && mbs == kept[Computer];
        // After a sign-in the counts may instead have begun again, and then this match is the only
        // one in them.
        if (!ok && won_may_reset) ok = (w == Human ? ybs == 1 && mbs == 0 : ybs == 0 && mbs == 1);
        require(ok, "the matches won are not the previous ones plus this match");
        won[Human] = ybs;
        won[Computer] = mbs;
        won_may_reset = false;
        require(small(ev, "rating") == rating, "the booked rating is not the running one");
        games = sat(games + 1L);
        if (w == Human) wins = sat(wins + 1L);
        require(small(ev, "games") == games, "the record's games did not grow by one");
        require(small(ev, "wins") == wins, "the record's wins did not grow by the win");
        match = Match{};
        next = arena ? Next::SignIn : Next::Records;
        ++tally.matches;
    }

    // Serves two moments: after a booked match, when the player's entry must stand at number with
    // the running values, and before a saved change of player, when only the form and the order of
    // the list are checked.
    void records(const Json& ev) {
        int number = small(ev, "number");
        require(number >= 0 && number <= 9, "the number is not a place 0 to 9");
        const Json& list = key(ev, "rec");
        require(list.kind == Json::Array && list.items.size() == 10, "the records do not hold 10 places");
        for (std::size_t i = 0; i < 10; ++i) {
            const Json& r = list.items[i];
            require(r.kind == Json::Object, "a record is not an object");
            rec[i] = Record{text(r, "name"), small(r, "rating"), small(r, "games"), small(r, "wins")};
        }
        for (std::size_t i = 0; i + 1 < 10; ++i)
            require(in_order(rec[i], rec[i + 1]),
                    "places " + std::to_string(i) + " and " + std::to_string(i + 1) +
                        " are out of order (rating higher, then fewer games, then more wins)");
        // Either value will do; the call only checks the key and its type.
        boolean(ev, "saved");
        if (next == Next::Records) {
            const Record& p = rec[static_cast<std::size_t>(number)];
            require(p.name == name && p.rating == rating && p.games == games && p.wins == wins,
                    "the player's record is not filed at the number");
            next = Next::Continue;
        } else {
            require(next != Next::MatchEnd, "records written after the match's last deal before the match "
                                            "is booked");
            require(next == Next::Play, "records written in the middle of a dialog");
            next = Next::PlayerChange;
        }
    }

    // Going on keeps the player and starts the next match; otherwise a sign-in must follow.
    void continue_(const Json& ev) {
        require(next == Next::Continue, "the end-of-match dialog without a booked match");
        next = boolean(ev, "play") ? Next::Play : Next::SignIn;
    }

    // A change of player at the pause after a match's last deal books the
    // match first; its records are then the player's save.
    void player_change(const Json& ev) {
        bool saved = boolean(ev, "saved");
        require(next != Next::MatchEnd, "a change of player after the match's last deal without "
                                        "booking the match");
        if (saved)
            require(next == Next::PlayerChange || next == Next::Continue,
                    "a saved change of player without its records");
        else require(next == Next::Play, "a change of player in the middle of a dialog");
        // games is the running count from the sign-in or table, raised by each match_end, so a
        // player who has yet to finish a match leaves without records.
        require(saved == (games > 0), "a player with a finished match must be saved at a change, "
                                      "one without must not");
        // match keeps the old points while match_alt starts from zero, and deal_end tries both.
        match_alt = Match{};
        match_alt_open = true;
        // Drops a deal still under way. As only deal_end sets pass_first_move, an abandoned deal
        // leaves the first lead with the same side.
        trick = Trick::None;
        next = Next::SignIn;
    }

    void event(const Json& ev) {
        require(ev.kind == Json::Object, "a line is not an object");
        std::string e = text(ev, "ev");
        require(!exited, "an event after the exit");
        if (!started) require(e == "start", "the trace does not begin with start");
        if (e == "start") {
            require(!started, "a second start");
            integer(ev, "seed");
            // Without this key the classic checks stay on; with it they stay on only for the
            // string "classic".
            if (const Json* computer = ev.find("computer"))
                classic_computer = computer->kind == Json::String && computer->s == "classic";
            started = true;
        } else if (e == "shuffle") shuffle(ev);
        else if (e == "signin") signin(ev);
        else if (e == "table") table(ev);
        else if (e == "deal_start") deal_start(ev);
        else if (e == "give") give(ev);
        else if (e == "lead") lead(ev);
        else if (e == "refused") refused(ev);
        else if (e == "answer") answer(ev);
        else if (e == "trick") trick_taken(ev);
        else if (e == "deal_end") deal_end(ev);
        else if (e == "match_end") match_end(ev);
        else if (e == "records") records(ev);
        else if (e == "continue") continue_(ev);
        else if (e == "player_change") player_change(ev);
        else if (e == "computer") {
            // Which computer plays from here on: named as a match's first
            // deal starts, before its first cards are dealt.
            require(last_ev == "deal_start", "the computer changes elsewhere than at the start of a deal");
            const std::string who = text(ev, "computer");
            require(who == "classic" || who == "expert", "the computer is neither classic nor expert");
            classic_computer = who == "classic";
        } else if (e == "arena") arena_start(ev);
        else if (e == "match_start") match_start(ev);
        else if (e == "exit") {
            require(next != Next::MatchEnd, "the exit after a match's last deal without booking the match");
            exited = tally.exited = true;
        }
        // Any other event is a later addition: taken as it comes.
        last_ev = e;
    }
};

Checker::Checker() : s(std::make_unique<State>()) {}
// Defined here, after State, because unique_ptr needs the complete type to delete it.
Checker::~Checker() = default;

// Returns true while the trace keeps the rules. After the first finding every call returns false
// and counts nothing, so the line number and the tally stay as they were at that line.
bool Checker::line(std::string_view t) {
    if (s->finding) return false;
    ++s->line_no;
    s->tally.lines = s->line_no;
    Json ev;
    std::string error;
    if (!parse_json(t, &ev, &error)) {
        s->finding = Finding{s->line_no, "not JSON: " + error};
        return false;
    }
    try {
        s->event(ev);
    } catch (const Broken& b) {
        s->finding = Finding{s->line_no, b.rule};
        return false;
    }
    return true;
}

// Adds a finding only for a trace that never started. One that stops in the middle of a deal or
// match is accepted, and an earlier finding is not replaced.
bool Checker::end() {
    if (s->finding) return false;
    if (!s->started) {
        s->finding = Finding{s->line_no, "the trace is empty"};
        return false;
    }
    return true;
}

const std::optional<Finding>& Checker::finding() const { return s->finding; }
const Tally& Checker::tally() const { return s->tally; }

// Reads up to the end or the first finding, so with a finding the tally covers only the part
// before it and the line itself. tally may be null.
std::optional<Finding> check_stream(std::istream& in, Tally* tally) {
    Checker c;
    std::string l;
    while (std::getline(in, l) && c.line(l)) {
    }
    c.end();
    if (tally) *tally = c.tally();
    // Returned by value, so the finding is copied before the checker is destroyed.
    return c.finding();
}

std::optional<Finding> check_text(std::string_view text, Tally* tally) {
    std::istringstream in{std::string(text)};
    return check_stream(in, tally);
}

}  // namespace tracecheck
