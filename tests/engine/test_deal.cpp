// Deals and matches: starting a deal, scoring it, booking a match, and the
// main loop that strings them together.
#include <gtest/gtest.h>

#include "state/unwind.h"
#include "display/table.h"
#include "engine/deal.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "recfiles/sav_format.h"
#include "tests/engine/engine_support.h"
#include "tests/support/trace_lines.h"
#include "toolkit/waits.h"

using namespace eng_test;

namespace {

// The event of a trace line.
std::string event_of(const std::string& line) { return qor_test::member(line, "ev").s; }

TEST(PenaltyPoints, FromTheLosersCardPoints) {
    const struct {
        i16 score, penalty;
    } cases[] = {{-1, 6}, {0, 4}, {25, 4}, {30, 4}, {31, 2}, {59, 2}};
    for (const auto& c : cases) EXPECT_EQ(N_(c.score), c.penalty) << c.score;
}

struct ScoreCase {
    const char* what;
    i16 rating, yours, mine, koef, mn, yn;      // before
    i16 rating_after, koef_after, mn_after, yn_after;
};

const ScoreCase SCORE_CASES[] = {
    {"the human takes every trick", 0, 120, -1, 1, 0, 0, 120, 1, 6, 0},
    {"the computer takes every trick", 0, -1, 120, 1, 0, 0, -120, 1, 0, 6},
    {"every trick from a rating of 1", 1, 120, -1, 1, 0, 0, 122, 1, 6, 0},
    {"a rating of exactly 121 after the deal", 61, 90, 30, 1, 0, 0, 120, 1, 4, 0},
    {"a rating of exactly -121 after the deal", -61, 30, 90, 1, 0, 0, -120, 1, 0, 4},
    {"a drawn deal doubles the stake", 5, 60, 60, 1, 3, 2, 5, 2, 3, 2},
    {"a second drawn deal", 5, 60, 60, 2, 3, 2, 5, 4, 3, 2},
    {"the stake of two drawn deals ends the match", 0, 95, 25, 4, 0, 0, 70, 1, 16, 0},
    {"a human losing at a doubled stake", 0, 20, 100, 2, 0, 3, -80, 1, 0, 11},
    {"a loser with 30 points", 0, 90, 30, 1, 0, 0, 60, 1, 4, 0},
    {"a loser with 31 points", 0, 89, 31, 1, 0, 0, 58, 1, 2, 0},
    {"a loser whose tricks held no points", 0, 120, 0, 1, 0, 0, 120, 1, 4, 0},
    {"penalty points overshoot 12", 0, 120, -1, 1, 11, 0, 120, 1, 17, 0},
    {"the rating stops at the top", 32700, 120, -1, 1, 0, 0, 32767, 1, 6, 0},
    {"the rating stops at the bottom", -32700, -1, 120, 1, 0, 0, -32768, 1, 0, 6},
    {"the stake stops at the top", 0, 60, 60, 16384, 0, 0, 0, 32767, 0, 0},
    {"penalty points stop at the top", 0, 120, -1, 32767, 0, 0, 120, 1, 32767, 0},
};

TEST(DealScoring, RatingStakeAndPenaltyPoints) {
    for (const ScoreCase& c : SCORE_CASES) {
        RATING = c.rating;
        YOURSCORE = c.yours;
        MYSCORE = c.mine;
        KOEF = c.koef;
        MN = c.mn;
        YN = c.yn;
        score_deal();
        EXPECT_EQ(RATING, c.rating_after) << c.what;
        EXPECT_EQ(KOEF, c.koef_after) << c.what;
        EXPECT_EQ(MN, c.mn_after) << c.what;
        EXPECT_EQ(YN, c.yn_after) << c.what;
    }
}

class Deals : public Table {
protected:
    Tones tones;
    // The match's booking writes the records: in a game directory of its own.
    qor_test::GameDirectory game;
    void SetUp() override {
        Table::SetUp();
        readable_labels();
        tones.listen();
    }
};

TEST_F(Deals, BeginningResetsTheDealAndShowsTheTrump) {
    FIRSTMOVE = 1;
    KOLVO = 4;
    OURK = 3;
    YOURSCORE = 50;
    MYSCORE = 70;
    set_cells(MYMOVE, {{ACE, 0}});
    set_cells(MYCARDS, {{ACE, 1}, {KING, 1}});
    set_cells(YOURCARDS, {{ACE, 2}});
    set_cells(YOURMOVE, {{ACE, 3}});
    setfillstyle(SOLID_FILL, 4);
    bar(10, 6, 190, 134);
    bar(10, 210, 190, 344);

    dos::srand(99);
    for (int i = 0; i < 36; ++i) dos::rand();
    const i16 trump = static_cast<i16>(dos::rand() % 4);
    dos::srand(99);
    int trump_sign_at_wait = 0;
    on_wait([&] { trump_sign_at_wait = count_colour(530, 177, 610, 233, 15); });
    Trace trace;
    Beginning();

    EXPECT_EQ(KOLVO, 36);
    EXPECT_EQ(MOVE, 1);
    EXPECT_EQ(OURK, 0);
    EXPECT_EQ(YOURSCORE, -1);
    EXPECT_EQ(MYSCORE, -1);
    EXPECT_EQ(MYMOVE[0].rank, -1);
    EXPECT_EQ(MYCARDS[0].rank, -1);
    EXPECT_EQ(MYCARDS[1].rank, -1);
    EXPECT_EQ(YOURCARDS[0].rank, -1);
    EXPECT_EQ(YOURMOVE[0].rank, ACE);  // filled afresh by every pick
    EXPECT_EQ(TRUMP, trump);
    EXPECT_EQ(PACK, PACK0);
    EXPECT_EQ(count_colour(10, 6, 190, 134, TABLE_COLOUR), 181 * 129);
    EXPECT_EQ(count_colour(10, 210, 190, 344, TABLE_COLOUR), 181 * 135);
    EXPECT_GT(trump_sign_at_wait, 1000);
    EXPECT_EQ(getpixel(552, 187), 0);  // the (blank) suit picture
    std::vector<std::string> lines = trace.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(event_of(lines[0]), "shuffle");
    EXPECT_EQ(lines[1], "{\"ev\":\"deal_start\",\"trump\":" + std::to_string(trump) +
                            ",\"lead\":\"computer\"}");
}

struct MatchCase {
    const char* what;
    i16 mn, yn;
    int winner;
    std::vector<unsigned> pitches;
    std::vector<long long> lengths;
};

const MatchCase MATCH_CASES[] = {
    {"the computer wins", 4, 12, 1,
     {800, 720, 640, 560, 480, 400, 320, 240, 160, 80},
     {10, 11, 12, 14, 16, 20, 25, 33, 50, 100}},
    {"the human wins", 16, 8, 0,
     {80, 160, 240, 320, 400, 480, 560, 640, 720, 800},
     {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
};

TEST_F(Deals, EndOfPartyBooksTheMatch) {
    for (const MatchCase& c : MATCH_CASES) {
        SCOPED_TRACE(c.what);
        tones.played.clear();
        PLAYER.games = 3;
        PLAYER.wins = 1;
        PLAYER.rating = 0;
        RATING = -250;
        MBS = 2;
        YBS = 5;
        MN = c.mn;
        YN = c.yn;
        Trace trace;
        const auto t0 = dos::clock_ms();
        EndOfParty();

        EXPECT_EQ(PLAYER.games, 4);
        EXPECT_EQ(PLAYER.rating, -250);
        EXPECT_EQ(PLAYER.wins, c.winner == 0 ? 2 : 1);
        EXPECT_EQ(MBS, c.winner == 1 ? 3 : 2);
        EXPECT_EQ(YBS, c.winner == 0 ? 6 : 5);
        EXPECT_EQ(MN, 0);
        EXPECT_EQ(YN, 0);
        EXPECT_EQ(tones.pitches(), c.pitches);
        std::vector<long long> lengths;
        long long total = 0;
        for (const auto& t : tones.played) {
            lengths.push_back(t.ms);
            total += t.ms + 5;
        }
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(dos::clock_ms() - t0, total);
        // Booked before the records are written.
        std::vector<std::string> lines = trace.lines();
        ASSERT_GE(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("{\"ev\":\"match_end\",\"winner\":\"") +
                                (c.winner == 0 ? "human" : "computer") + "\",\"mbs\":" +
                                std::to_string(MBS) + ",\"ybs\":" + std::to_string(YBS) +
                                ",\"rating\":-250,\"games\":4,\"wins\":" +
                                std::to_string(PLAYER.wins) + "}");
    }
}

TEST_F(Deals, MatchCountsStopAtTheTop) {
    SND = 0;
    for (i16 yn : {i16{12}, i16{0}}) {
        PLAYER.games = PLAYER.wins = 32767;
        MBS = YBS = 32767;
        YN = yn;
        MN = 12;
        EndOfParty();
        EXPECT_EQ(PLAYER.games, 32767);
        EXPECT_EQ(PLAYER.wins, 32767);
        EXPECT_EQ(MBS, 32767);
        EXPECT_EQ(YBS, 32767);
    }
    EXPECT_TRUE(tones.played.empty());
}

// The main loop played through by keys alone: at every wait the human picks
// as many cards as he must (one when he leads), from the left.
class MainLoopRun : public Deals {
protected:
    struct StopRun {};
    int deals = 0;
    bool in_deal_start = false;
    std::uint16_t last = 0;
    std::function<void()> also;

    void SetUp() override {
        Deals::SetUp();
        BEGIN = 1;
        dos::srand(2024);
        SND = 0;
        FIRSTMOVE = 0;
        MN = YN = 0;
        KOEF = 1;
        on_wait([this] {
            // The pause of Beginning is the only wait with a full pack.
            const bool start = KOLVO == 36 && OURK == 0;
            if (start && !in_deal_start) ++deals;
            in_deal_start = start;
            if (also) also();
            if (qor_test::pending() > 0) return;  // keys given by the test come first
            // The sign-in: a new player, whose name and password are one letter.
            if (WAITING == Wait::SignInChoose) {
                qor_test::press(last = qor_test::ENTER);
                return;
            }
            if (WAITING == Wait::SignInName || WAITING == Wait::SignInPassword) {
                qor_test::press(last = last == keys::A ? qor_test::ENTER : keys::A);
                return;
            }
            const int need = OURK < KMAX ? KMAX - OURK : 1;
            int taken = 0;
            for (int j = 0; j < KMAX; ++j)
                if (YOURMOVE[j].rank != -1) ++taken;
            last = taken >= need               ? qor_test::ENTER
                   : last == qor_test::SPACE ? qor_test::RIGHT
                                             : qor_test::SPACE;
            qor_test::press(last);
        });
    }

    // Runs the loop until stop() says so at a wait.
    void run(std::function<bool()> stop) {
        also = [this, stop] {
            if (stop()) throw StopRun{};
        };
        try {
            MainLoop();
        } catch (const StopRun&) {
        }
    }
};

std::vector<std::string> leads_of_deals(const std::vector<std::string>& lines) {
    std::vector<std::string> v;
    for (const std::string& l : qor_test::events(lines, "deal_start"))
        v.push_back(qor_test::member(l, "lead").s);
    return v;
}

TEST_F(MainLoopRun, DealsAlternateTheLeadAcrossMatches) {
    Trace trace;
    int matches_ended_at = 0;
    run([&] {
        // Booking a match counts it as won by one side.
        if (matches_ended_at == 0 && MBS + YBS > 0) matches_ended_at = deals;
        return deals > 40 || (matches_ended_at > 0 && deals >= matches_ended_at + 2);
    });

    std::vector<std::string> lines = trace.lines();
    for (const std::string& l : lines) EXPECT_EQ(qor_test::problem(l), "") << l;

    // Every deal is led by the other side from the last.
    std::vector<std::string> leads = leads_of_deals(lines);
    ASSERT_GE(leads.size(), 3u);
    for (std::size_t i = 0; i < leads.size(); ++i)
        EXPECT_EQ(leads[i], i % 2 == 0 ? "human" : "computer") << "deal " << i;

    // One match was played out: penalty points of 12 or more end it, and the
    // next match follows the dialog's answer to play on.
    ASSERT_EQ(trace.events("match_end").size(), 1u);
    std::size_t end = 0;
    while (event_of(lines[end]) != "match_end") ++end;
    std::size_t last_deal_end = end;
    while (event_of(lines[last_deal_end]) != "deal_end") --last_deal_end;
    const int mn = static_cast<int>(qor_test::member(lines[last_deal_end], "mn").i);
    const int yn = static_cast<int>(qor_test::member(lines[last_deal_end], "yn").i);
    EXPECT_TRUE(mn >= 12 || yn >= 12) << lines[last_deal_end];
    EXPECT_EQ(qor_test::member(lines[end], "winner").s, yn >= 12 ? "computer" : "human");
    ASSERT_LT(end + 4, lines.size());
    EXPECT_EQ(event_of(lines[end + 1]), "records");
    EXPECT_EQ(event_of(lines[end + 2]), "continue");
    EXPECT_EQ(event_of(lines[end + 3]), "shuffle");
    EXPECT_EQ(event_of(lines[end + 4]), "deal_start");

    // Every earlier deal ended with the pack and both hands used up: 120 card
    // points between the two sides (-1 for a side without a trick).
    for (const std::string& l : lines) {
        if (event_of(l) != "deal_end") continue;
        int y = static_cast<int>(qor_test::member(l, "yourscore").i);
        int m = static_cast<int>(qor_test::member(l, "myscore").i);
        EXPECT_EQ(std::max(y, 0) + std::max(m, 0), 120) << l;
    }
}

TEST_F(MainLoopRun, AChangeOfPlayerDropsTheDealAndSignsInAgain) {
    Trace trace;
    int waits_in_second_deal = 0;
    bool changed = false;
    run([&] {
        if (deals == 2 && !changed && ++waits_in_second_deal == 6) {
            changed = true;
            throw BackToSignIn{};
        }
        return deals > 3;
    });
    ASSERT_TRUE(changed);

    std::vector<std::string> lines = trace.lines();
    EXPECT_EQ(trace.events("signin").size(), 2u);
    EXPECT_EQ(trace.events("deal_end").size(), 2u);  // the first and the third deal
    // The dropped deal is not scored, so its lead is led again.
    EXPECT_EQ(leads_of_deals(lines),
              (std::vector<std::string>{"human", "computer", "computer", "human"}));
    // The sign-in comes straight after the dropped deal's last event.
    std::size_t second = 0;
    int seen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (event_of(lines[i]) == "signin" && ++seen == 2) second = i;
    ASSERT_GT(second, 0u);
    EXPECT_EQ(event_of(lines[second + 1]), "shuffle");
    EXPECT_EQ(event_of(lines[second + 2]), "deal_start");
    EXPECT_EQ(qor_test::member(lines[second + 2], "trump").kind, qor_test::Json::Int);
}

// A backend that can start the game anew (the page does, in another
// language) is told that no match is under way at the sign-in, and that one
// is from its end on; after a change of player, none again.
struct SessionLog final : plat::Session {
    bool on = false;
    void match_under_way(bool m) override { on = m; }
};

TEST_F(MainLoopRun, ABackendLearnsAMatchIsUnderWayFromTheSignInsEndToTheNextSignIn) {
    SessionLog session;
    const plat::Backend plain = plat::backend();
    plat::Backend b = plain;
    b.session = &session;
    plat::install(b);
    int signin_waits = 0, play_waits = 0, waits_in_second_deal = 0;
    bool changed = false;
    run([&] {
        if (WAITING == Wait::SignInChoose || WAITING == Wait::SignInName || WAITING == Wait::SignInPassword) {
            ++signin_waits;
            EXPECT_FALSE(session.on) << "at the sign-in, wait " << signin_waits;
        } else if (WAITING == Wait::Select) {
            ++play_waits;
            EXPECT_TRUE(session.on) << "in deal " << deals;
        }
        if (deals == 2 && !changed && ++waits_in_second_deal == 6) {
            changed = true;
            throw BackToSignIn{};
        }
        return deals > 3;
    });
    plat::install(plain);
    ASSERT_TRUE(changed);
    // Both sign-ins and deals on either side of the change were looked at.
    EXPECT_GE(signin_waits, 6);
    EXPECT_GT(play_waits, 10);
}

// Leaving at the pause after a deal's scoring: the deal counts as played,
// and a match it decided is booked (once, without tones or the dialog)
// before the change of player or the exit goes on.
struct LeaveCase {
    const char* name;
    bool deciding;  // the deal that decides the first match, or the first deal of the second
    bool change;    // F2 and yes, or F10 and yes
    std::vector<std::string> after;  // the events after the deal's deal_end
};

const LeaveCase LEAVE_CASES[] = {
    {"ChangeOfPlayerAfterTheDecidingDeal", true, true,
     {"match_end", "records", "player_change", "signin"}},
    {"ExitAfterTheDecidingDeal", true, false, {"match_end", "records", "exit"}},
    // The player has a finished match: the change writes his record.
    {"ChangeOfPlayerAfterADealThatDecidesNothing", false, true,
     {"records", "player_change", "signin"}},
    {"ExitAfterADealThatDecidesNothing", false, false, {"exit"}},
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveAtThePause : public MainLoopRun, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveAtThePause, CountsTheDealAndBooksADecidedMatch) {
    using keys::F10;
    using keys::F2;
    const LeaveCase& c = GetParam();
    SND = 1;  // the end of a match in play would sound its run of tones
    fill_empty_table(REC);
    Trace trace;
    int left_with_lead = -1;  // FIRSTMOVE of the scored deal, once left
    std::size_t tones_after_leaving = 0;
    bool exited = false;
    try {
        run([&] {
            if (left_with_lead >= 0) {
                if (WAITING == Wait::SignInChoose && tones_after_leaving == 0)
                    tones_after_leaving = tones.played.size() + (tones.now_hz != 0);
                return KOLVO == 36 && OURK == 0;  // the pause of the next deal
            }
            if (deals > 80) return true;
            if (WAITING != Wait::Getch || KOLVO != 0 || OURK != 0) return false;
            const std::vector<std::string> lines = trace.lines();
            if (lines.empty() || event_of(lines.back()) != "deal_end") return false;
            const bool decided = MN >= 12 || YN >= 12;
            const bool second_match = MBS + YBS > 0;
            if (decided != c.deciding || second_match == c.deciding) return false;
            left_with_lead = FIRSTMOVE;
            tones.played.clear();
            tones.now_hz = 0;
            qor_test::press({c.change ? F2 : F10, keys::Y});
            return false;
        });
    } catch (const dos::ProgramEnd& e) {
        exited = true;
        EXPECT_EQ(e.status, 0);
        tones_after_leaving = tones.played.size() + (tones.now_hz != 0);
    }
    ASSERT_GE(left_with_lead, 0) << "no such pause was reached";
    EXPECT_EQ(exited, !c.change);
    EXPECT_EQ(tones_after_leaving, 0u);

    // The lead of the next deal goes to the other side.
    EXPECT_EQ(FIRSTMOVE, 1 - left_with_lead);
    const std::vector<std::string> lines = trace.lines();
    if (c.change) {
        std::vector<std::string> leads = leads_of_deals(lines);
        ASSERT_GE(leads.size(), 2u);
        EXPECT_EQ(leads.back(), left_with_lead == 0 ? "computer" : "human");
    }

    std::size_t end = lines.size() - 1;
    while (end > 0 && event_of(lines[end]) != "deal_end") --end;
    std::vector<std::string> after;
    for (std::size_t i = end + 1; i < lines.size() && after.size() < c.after.size(); ++i)
        after.push_back(event_of(lines[i]));
    EXPECT_EQ(after, c.after);
    for (const std::string& l : lines) {
        if (event_of(l) == "records") {
            EXPECT_TRUE(qor_test::member(l, "saved").b) << l;
        } else if (event_of(l) == "player_change") {
            EXPECT_EQ(l, "{\"ev\":\"player_change\",\"saved\":true}");
        }
    }
    // One match was booked, the first: at the pause after its last deal, or
    // at its end in play before the deal left here.
    const std::vector<std::string> ends = trace.events("match_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(qor_test::member(ends[0], "games").i, 1);
    if (c.deciding) {
        EXPECT_EQ(MN, 0);
        EXPECT_EQ(YN, 0);
        if (!c.change) {
            EXPECT_EQ(MBS + YBS, 1);  // a new player's sign-in clears them
        }
        EXPECT_TRUE(trace.events("continue").empty());
    }
    // The player's record stands once in the table that was written.
    const std::vector<std::string> saved = trace.events("records");
    ASSERT_FALSE(saved.empty());
    const std::string name = "{\"name\":\"a                   \"";
    const std::string& table = saved.back();
    const std::size_t first = table.find(name);
    ASSERT_NE(first, std::string::npos) << table;
    EXPECT_EQ(table.find(name, first + 1), std::string::npos) << table;
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeaveAtThePause, ::testing::ValuesIn(LEAVE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
