// The help's account of the rules, claim by claim, held against self-play:
// each claim of the help that a play trace can show is written here as the
// help words it (not as the program decides it) and checked on every event
// it speaks of, across matches with fixed seeds. A claim must also be met at
// least once, so that a claim the games never reach is not taken as shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;
using qor_test::Json;

// Ranks run from 0 for the 6 to 8 for the ace, with the ten (7) above the king (6), so comparing
// ranks gives the game's order. The defaulted ordering goes by rank, then suit; std::set and
// sorted() below rely on it.
struct Card {
    int rank, suit;
    bool operator==(const Card&) const = default;
    auto operator<=>(const Card&) const = default;
};
using Cards = std::vector<Card>;

constexpr int TEN = 7, ACE = 8;
enum Side { HUMAN = 0, COMPUTER = 1 };

// Each card in the trace is a pair of numbers, rank first and suit second; both must be there,
// since the items are read without a check.
Cards cards_of(const Json& v) {
    Cards out;
    for (const Json& c : v.items) out.push_back({static_cast<int>(c.items[0].i), static_cast<int>(c.items[1].i)});
    return out;
}

// "Points for the cards taken in tricks: ace 11, ten 10, king 4, queen 3,
// jack 2, every other card 0."
int points(const Cards& cs) {
    // Indexed by rank, so it needs one entry for each of the nine ranks. A suit adds up to
    // 2+3+4+10+11 = 30 and the four suits to the 120 that deal_end() expects.
    static constexpr int VALUE[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    int sum = 0;
    for (Card c : cs) sum += VALUE[c.rank];
    return sum;
}

// "A card is beaten by a higher card of its suit, and a non-trump card also
// by any trump." (From low to high: 6, 7, 8, 9, jack, queen, king, 10, ace.)
bool beats(Card answer, Card led, int trump) {
    // The suit is compared first so that a led trump falls only to a higher trump; the trump test
    // below is reached only when the suits differ.
    if (answer.suit == led.suit) return answer.rank > led.rank;
    return answer.suit == trump;
}

// The special hands as the help lists them, and what of each is led.
enum class Qorv { None, OneSuit, TensAndAces, TrumpAceTriple, PlainAcesAndTen };
// Indexed by the value of Qorv, so the order must stay that of the enum.
const char* const QORV_NAME[] = {"none", "four of one suit", "four tens and aces with a trump",
                                 "three aces with the trump ace and no ten",
                                 "three non-trump aces and a non-trump ten"};

// Classifies a hand by counting its aces, tens and trumps. The order of the tests matters where
// hands resemble each other: three plain aces with the trump ten, or all four aces, are
// TensAndAces, because a trump is among them. An empty hand gives None.
Qorv special(const Cards& h, int trump) {
    auto count = [&](auto pred) { return std::count_if(h.begin(), h.end(), pred); };
    // The size is tested first, so h[0] is not touched in an empty hand.
    if (h.size() == 4 && count([&](Card c) { return c.suit == h[0].suit; }) == 4) return Qorv::OneSuit;
    const auto aces = count([](Card c) { return c.rank == ACE; });
    const auto tens = count([](Card c) { return c.rank == TEN; });
    const auto trumps = count([&](Card c) { return c.suit == trump; });
    if (h.size() == 4 && aces + tens == 4 && trumps > 0) return Qorv::TensAndAces;
    const bool trump_ace = count([&](Card c) { return c.rank == ACE && c.suit == trump; }) == 1;
    // The one kind that needs no fourth card: a hand of just three aces, the trump ace among them,
    // counts as well as one with a lower card beside them.
    if (aces == 3 && trump_ace && tens == 0) return Qorv::TrumpAceTriple;
    if (h.size() == 4 && aces == 3 && tens == 1 && trumps == 0) return Qorv::PlainAcesAndTen;
    return Qorv::None;
}

// "Led whole: ..." for the first two, "only the aces are led" for the others.
Cards led_of(Qorv q, const Cards& h) {
    // Callers pass a kind other than None; for None the code below would return whatever aces the
    // hand has.
    if (q == Qorv::OneSuit || q == Qorv::TensAndAces) return h;
    Cards aces;
    for (Card c : h)
        if (c.rank == ACE) aces.push_back(c);
    return aces;
}

// Works on its own copy, so two sets of cards can be compared whatever their order, and the hands
// stay as they were.
Cards sorted(Cards c) {
    std::sort(c.begin(), c.end());
    return c;
}

// The test wants broken empty and met above zero: the first says no event went against the claim,
// the second that some event bore it out.
struct Claim {
    const char* says;
    long met = 0;
    std::string broken = {};  // the first time the games went against it
};

// Replays traces event by event and holds each claim against them.
class Audit {
public:
    // Each Id is the index of its claim in the array below, so the two lists must keep the same
    // order and length; COUNT gives the array its size.
    enum Id {
        Pack, Points, Total, Filled, OneSuit, AsMany, Taker, TurnNext, FirstDealt, LedAtOnce,
        OutOfTurn, Whole, AcesOnly, DealEnds, Penalty, Draw, MatchLost, Rating, COUNT
    };
    std::array<Claim, COUNT> claims{{
        {"The pack has 36 cards in four suits, nine of each suit"},
        {"Points for the cards taken in tricks: ace 11, ten 10, king 4, queen 3, jack 2, other 0"},
        {"120 in the pack"},
        {"Each player holds up to four cards; both hands are filled up to four while the pack lasts"},
        {"The leader plays one or more cards of one suit"},
        {"The other answers with as many cards"},
        {"If each led card is beaten by a card of its own, the answerer takes the trick, else the leader"},
        {"The taker leads next (but for a Qorv)"},
        {"A Qorv in the first four cards dealt means a redeal"},
        {"A Qorv formed later, in a hand of three or four, is led at once, whoever's turn it is"},
        {"... also by the side whose turn it is not (when the side due to lead holds none)"},
        {"Led whole: four cards of one suit, or four tens and aces with a trump among them"},
        {"Only the aces are led: three aces with the trump ace and no ten; three non-trump aces and a non-trump ten"},
        {"A deal ends when the pack and both hands are empty"},
        {"Less than 60 points loses the deal: 6 for no trick, 4 for up to 30 points, 2 for more"},
        {"At 60:60 there is no penalty, and each such draw doubles the next penalty"},
        {"The match is lost by the first to reach 12 penalty points"},
        {"After each deal your rating changes by your points minus the computer's"},
    }};
    std::map<Qorv, long> kinds;  // special hands led, by kind

    // Counts a success, or keeps the first failure with its place in the trace; later failures of
    // the same claim are dropped, as the first is the one to look into.
    void check(Id id, bool ok, const std::string& what) {
        Claim& c = claims[id];
        if (ok) ++c.met;
        else if (c.broken.empty()) c.broken = where_ + ": " + what;
    }

    // Events must come in trace order, since each handler judges its event by what earlier ones
    // left in the members. Events of other names are passed over. A sign-in sets penalties and
    // stake back and gives the rating that the next deal is measured from.
    void event(const std::string& line, const std::string& where) {
        where_ = where;
        const Json e = qor_test::parse(line);
        const std::string ev = e.find("ev")->s;
        if (ev == "shuffle") shuffle(cards_of(*e.find("pack")));
        else if (ev == "deal_start") deal_start(e);
        else if (ev == "give") give(e);
        else if (ev == "lead") lead(e);
        else if (ev == "answer") answer(e);
        else if (ev == "trick") trick(e);
        else if (ev == "deal_end") deal_end(e);
        else if (ev == "match_end") match_end(e);
        else if (ev == "signin") { mn_ = yn_ = 0; koef_ = 1; have_rating_ = true; rating_ = e.find("rating")->i; }
    }

private:
    void shuffle(const Cards& pack) {
        // A repeated card shrinks the set: 36 cards with one pair alike leave 35 distinct ones,
        // and the claim fails even if the suits still count nine each.
        std::set<Card> distinct(pack.begin(), pack.end());
        std::map<int, int> per_suit;
        for (Card c : pack) ++per_suit[c.suit];
        bool ok = pack.size() == 36 && distinct.size() == 36 && per_suit.size() == 4;
        for (auto [suit, n] : per_suit) ok = ok && n == 9 && suit >= 0 && suit < 4;
        check(Pack, ok, "a pack that is not 36 cards, nine of each of four suits");
    }

    void deal_start(const Json& e) {
        trump_ = static_cast<int>(e.find("trump")->i);
        due_ = e.find("lead")->s == "human" ? HUMAN : COMPUTER;
        first_give_ = true;
        took_ = {false, false};
    }

    // Takes both hands afresh from the event, then works out which special hands they hold, for
    // lead() to judge by.
    void give(const Json& e) {
        hand_[HUMAN] = cards_of(*e.find("your"));
        hand_[COMPUTER] = cards_of(*e.find("my"));
        kolvo_ = e.find("kolvo")->i;
        const bool full = hand_[0].size() == 4 && hand_[1].size() == 4;
        // A hand may be short of four only once kolvo_ is 0; more than four is wrong at any time.
        check(Filled, hand_[0].size() <= 4 && hand_[1].size() <= 4 && (full || kolvo_ == 0),
              "a hand short of four while the pack still had cards");
        const Qorv q[2] = {special(hand_[0], trump_), special(hand_[1], trump_)};
        if (first_give_) {
            check(FirstDealt, q[0] == Qorv::None && q[1] == Qorv::None,
                  "a special hand left in the first four cards dealt");
            // A redeal is the claim seen at work, so it counts as one more meeting; with true
            // passed, the empty text is never stored.
            if (e.find("redeals")->i > 0) check(FirstDealt, true, "");
        }
        // The first give of a deal is left out, as a special hand there means a redeal and not a
        // lead. The hands are filled by then, so either side's special hand makes the next lead
        // due.
        qorv_due_ = !first_give_ && e.find("kmax")->i >= 3 && (q[0] != Qorv::None || q[1] != Qorv::None);
        qorv_in_[0] = q[0];
        qorv_in_[1] = q[1];
        first_give_ = false;
    }

    void lead(const Json& e) {
        leader_ = e.find("side")->s == "human" ? HUMAN : COMPUTER;
        led_ = cards_of(*e.find("cards"));
        const long code = e.find("qorv")->i;
        // Ordinary leads with no special hand due say nothing about this claim and are not
        // counted. Otherwise all three must agree: a hand was due, the lead is marked as special,
        // and its leader holds one.
        if (qorv_due_ || code != 0) {
            check(LedAtOnce, qorv_due_ && code != 0 && qorv_in_[leader_] != Qorv::None,
                  qorv_due_ ? "a special hand in hand was not led at once"
                            : "a special hand led from a hand that holds none");
            // Led out of turn only when the side due to lead holds none.
            if (code != 0 && leader_ != due_)
                check(OutOfTurn, qorv_in_[due_] == Qorv::None, "a special hand led over the one due to lead");
        }
        if (code == 0) {
            check(OneSuit, !led_.empty() && std::all_of(led_.begin(), led_.end(),
                                                          [&](Card c) { return c.suit == led_[0].suit; }),
                  "an ordinary lead of mixed suits or of no card");
            // due_ is the side named at the start of the deal, then the taker of the latest trick.
            // Special leads are left out, since they may come out of turn.
            check(TurnNext, leader_ == due_, "an ordinary lead by the side whose turn it was not");
        } else if (qorv_in_[leader_] != Qorv::None) {
            const Qorv q = qorv_in_[leader_];
            const bool whole = q == Qorv::OneSuit || q == Qorv::TensAndAces;
            const Cards want = led_of(q, hand_[leader_]);
            // Compared sorted, as the order of the cards is not part of the claim. The event's
            // code must also equal the number of cards led: 4 for a hand led whole, 3 when only
            // the aces go.
            check(whole ? Whole : AcesOnly,
                  sorted(led_) == sorted(want) && code == static_cast<long>(want.size()),
                  std::string(QORV_NAME[static_cast<int>(q)]) + " led as other cards");
            ++kinds[q];
        }
        // Done last, because led_of() above needs the hand as it was before the lead.
        take_out(hand_[leader_], led_);
    }

    void answer(const Json& e) {
        const Cards a = cards_of(*e.find("cards"));
        const int answerer = 1 - leader_;
        const int taker = e.find("taker")->s == "human" ? HUMAN : COMPUTER;
        check(AsMany, a.size() == led_.size(), "an answer of another number of cards");
        // Cards are matched by position. With 9 and king of a plain suit led, its ten and a trump
        // 6 beat both and the answerer takes; its ten and queen leave the king standing and the
        // leader takes. Starting from equal sizes keeps led_[i] in range.
        bool all = a.size() == led_.size();
        for (std::size_t i = 0; all && i < a.size(); ++i) all = beats(a[i], led_[i], trump_);
        check(Taker, taker == (all ? answerer : leader_), "the trick went to the other side");
        take_out(hand_[answerer], a);
        // Kept for trick(), which adds up the points of both sides' cards.
        trick_cards_ = led_;
        trick_cards_.insert(trick_cards_.end(), a.begin(), a.end());
    }

    // Relies on answer() having gathered the cards just before, and passes the turn to the taker
    // for the next lead().
    void trick(const Json& e) {
        const int taker = e.find("taker")->s == "human" ? HUMAN : COMPUTER;
        check(Points, e.find("points")->i == points(trick_cards_), "a trick's points are not its cards'");
        took_[taker] = true;
        due_ = taker;
    }

    void deal_end(const Json& e) {
        const long y = e.find("yourscore")->i, m = e.find("myscore")->i;
        // A side without a trick is scored below zero, so negative scores count as 0 here to let
        // the sum come to 120.
        check(Total, std::max(y, 0L) + std::max(m, 0L) == 120, "a deal's points do not add up to 120");
        check(DealEnds, kolvo_ == 0 && hand_[0].empty() && hand_[1].empty(),
              "a deal scored with cards left");
        const long mn = e.find("mn")->i, yn = e.find("yn")->i, koef = e.find("koef")->i;
        // mn_, yn_ and koef_ still hold the values from before this deal; they are replaced only
        // at the end, so the differences show what this deal changed.
        if (y == 60 && m == 60) {
            check(Draw, mn == mn_ && yn == yn_ && koef == 2 * koef_, "a 60:60 deal gave a penalty or kept the stake");
        } else {
            // For 45:75 with koef_ at 2, the loser's 45 gives 2 * 2 = 4: yn must grow by 4 and mn
            // stay. With 25 points it would be 4 * 2 = 8, and without a trick 6 * 2 = 12.
            const long loser = y < 60 ? y : m;
            const long due = (loser < 0 ? 6 : loser <= 30 ? 4 : 2) * koef_;
            const bool human_lost = y < 60;
            check(Penalty, (human_lost ? yn - yn_ == due && mn == mn_ : mn - mn_ == due && yn == yn_),
                  "a penalty other than the help's");
            // A penalty at a raised stake is the second half of the draw claim; whether its amount
            // is right has just been checked under Penalty.
            if (koef_ > 1) check(Draw, true, "");
        }
        // Where a side took no trick, the rating lands on 121 or it meets the
        // end of its 16 bits, the help's plain difference is not what it
        // means to cover.
        const long rating = e.find("rating")->i;
        // Both ends are shut out, since a rating resting there may have been cut short and its
        // difference would not be the whole change.
        const auto inside = [](long r) { return r > -32768 && r < 32767; };
        if (have_rating_ && took_[0] && took_[1] && std::abs(rating) != 120 && inside(rating) &&
            inside(rating_))
            check(Rating, rating - rating_ == y - m, "the rating moved by another amount");
        // Carried forward even when the check was skipped, so that the next deal is measured from
        // the right rating.
        rating_ = rating;
        mn_ = mn;
        yn_ = yn;
        koef_ = koef;
    }

    // Judges by the penalties stored at the last deal_end(), which must come first. Exactly one
    // side may stand at 12 or more. The counts then start again, while the rating runs on into the
    // next match.
    void match_end(const Json& e) {
        const std::string winner = e.find("winner")->s;
        const bool human_lost = yn_ >= 12;
        check(MatchLost, (mn_ >= 12) != (yn_ >= 12) && winner == (human_lost ? "computer" : "human"),
              "a match ended otherwise than at 12 penalty points");
        mn_ = yn_ = 0;
        koef_ = 1;
    }

    // Removes one card for each in cs; a card that is not in the hand is skipped.
    static void take_out(Cards& hand, const Cards& cs) {
        for (Card c : cs) {
            auto it = std::find(hand.begin(), hand.end(), c);
            if (it != hand.end()) hand.erase(it);
        }
    }

    std::string where_;
    int trump_ = 0, due_ = HUMAN, leader_ = HUMAN;
    long kolvo_ = 0, mn_ = 0, yn_ = 0, koef_ = 1, rating_ = 0;
    bool have_rating_ = false, first_give_ = true, qorv_due_ = false;
    std::array<bool, 2> took_{};
    Cards hand_[2], led_, trick_cards_;
    // Set by give() for both sides and read by lead(), together with the hands they were found in.
    Qorv qorv_in_[2] = {Qorv::None, Qorv::None};
};

// Self-play with fixed seeds, long enough to meet every claim, the rare draw
// and every kind of special hand among them.
TEST(HelpClaims, HoldOnEveryEventOfSelfPlay) {
    // One audit serves all the runs, so a claim or a kind of special hand need be met in only one
    // of them, while a breach in any run fails the test.
    Audit audit;
    // Each row holds the values of --bot, --seed and --bot-seed. Changing one changes the games,
    // and the rare cases may then no longer turn up.
    const std::vector<std::array<const char*, 3>> runs = {
        {"400", "2", "2"}, {"400", "5", "6"}, {"400", "11", "7"}};
    for (const auto& run : runs) {
        const fs::path dir = game_dir(std::string("claims") + run[1]);
        const Result r = qor(dir, {"--bot", run[0], "--seed", run[1], "--bot-seed", run[2], "--trace", "t.jsonl"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> trace = lines(dir / "t.jsonl");
        ASSERT_FALSE(trace.empty());
        for (std::size_t i = 0; i < trace.size(); ++i)
            audit.event(trace[i], std::string("seed ") + run[1] + " line " + std::to_string(i + 1));
    }
    for (const Claim& c : audit.claims) {
        EXPECT_EQ(c.broken, "") << "The help says: " << c.says;
        EXPECT_GT(c.met, 0) << "No game showed: " << c.says;
    }
    // Starts at 1 to pass over None. A kind never led has no entry, and the lookup then makes one
    // of 0, which fails.
    for (int q = 1; q <= 4; ++q)
        EXPECT_GT(audit.kinds[static_cast<Qorv>(q)], 0) << "no special hand led of the kind " << QORV_NAME[q];
}

}  // namespace
