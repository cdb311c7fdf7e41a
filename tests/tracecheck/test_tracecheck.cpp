// The trace checker against a real trace of one whole match (seed 50: a
// redeal, special hands of both sides, a 60:60 deal, refused leads and
// answers) and against copies of it with one rule broken each.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tracecheck/json.h"
#include "tools/tracecheck/tracecheck.h"

namespace {

using Lines = std::vector<std::string>;

Lines load() {
    std::ifstream in(QOR_TRACECHECK_DATA "/one_match.jsonl");
    Lines out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string join(const Lines& lines) {
    std::string t;
    for (const auto& l : lines) t += l + "\n";
    return t;
}

// Line n (from 1) with `from` replaced once by `to`; the case is wrong if
// the text is not there.
void edit(Lines& lines, int n, const std::string& from, const std::string& to) {
    std::string& l = lines.at(static_cast<std::size_t>(n - 1));
    auto at = l.find(from);
    ASSERT_NE(at, std::string::npos) << "line " << n << " holds no " << from;
    l.replace(at, from.size(), to);
}

TEST(TraceCheck, AcceptsAWholeMatchAsTheGameWroteIt) {
    tracecheck::Tally t;
    auto f = tracecheck::check_text(join(load()), &t);
    ASSERT_FALSE(f) << "line " << f->line << ": " << f->rule;
    EXPECT_EQ(t.matches, 1);
    EXPECT_EQ(t.deals, 7);
    EXPECT_EQ(t.redeals, 1);
    EXPECT_EQ(t.special_hands, 2);
    EXPECT_TRUE(t.exited);
}

// A trace that says another policy plays the computer is checked by the
// rules alone: the same legal moves pass.
TEST(TraceCheck, AnotherComputerIsHeldToTheRulesAlone) {
    Lines lines = load();
    edit(lines, 1, "}", ",\"computer\":\"expert\"}");
    edit(lines, 8, "[[6,1]]", "[[3,1]]");
    auto f = tracecheck::check_text(join(lines));
    // The trick's points, further on, are the first thing the change breaks.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->line, 9) << f->rule;
    EXPECT_NE(f->rule.find("points"), std::string::npos) << f->rule;
}

// The computer named again as a deal starts (the player switched it): from
// there the expert is held to the rules alone; named anywhere else, or as
// a computer the game has not, the trace is refused.
TEST(TraceCheck, TheComputerNamedAtADealsStartHoldsFromThere) {
    const std::string expert = R"({"ev":"computer","computer":"expert"})";
    Lines lines = load();
    lines.insert(lines.begin() + 5, expert);
    edit(lines, 9, "[[6,1]]", "[[3,1]]");
    auto f = tracecheck::check_text(join(lines));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->line, 10) << f->rule;  // the points, as above: the answer itself passed

    struct Case {
        int at;  // the line (from 0) it is put before
        std::string event;
        const char* rule;
    };
    const Case refused[] = {
        {6, expert, "start of a deal"},                              // after the give
        {5, R"({"ev":"computer","computer":"random"})", "neither"},  // no such computer
    };
    for (const Case& c : refused) {
        Lines l = load();
        l.insert(l.begin() + c.at, c.event);
        auto g = tracecheck::check_text(join(l));
        ASSERT_TRUE(g) << c.event;
        EXPECT_EQ(g->line, c.at + 1) << g->rule;
        EXPECT_NE(g->rule.find(c.rule), std::string::npos) << g->rule;
    }
}

struct Broken {
    const char* name;
    std::function<void(Lines&)> change;
    int line;          // where the checker must stop
    const char* rule;  // a part of what it must say
};

void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class BrokenTrace : public ::testing::TestWithParam<Broken> {};

const std::string CHANGE_UNSAVED = R"({"ev":"player_change","saved":false})";
const std::string CHANGE_SAVED = R"({"ev":"player_change","saved":true})";
// The same player signing in again, with the rating he had at line 59.
const std::string SIGNIN_AGAIN =
    R"({"ev":"signin","name":"Робот Qor           ","new":false,"place":0,"rating":-26,"games":0,"wins":0})";

TEST_P(BrokenTrace, IsCaughtAtItsLine) {
    Lines lines = load();
    GetParam().change(lines);
    auto f = tracecheck::check_text(join(lines));
    ASSERT_TRUE(f) << "not caught";
    EXPECT_EQ(f->line, GetParam().line) << f->rule;
    EXPECT_NE(f->rule.find(GetParam().rule), std::string::npos) << f->rule;
}

INSTANTIATE_TEST_SUITE_P(
    EachRule, BrokenTrace,
    ::testing::Values(
        Broken{"NotJson", [](Lines& l) { l[4].resize(20); }, 5, "not JSON"},
        Broken{"ShuffleHoldsACardTwice",
               [](Lines& l) { edit(l, 2, "[[3,1],", "[[4,2],"); }, 2, "twice"},
        Broken{"ShuffleShort", [](Lines& l) { edit(l, 2, "[[3,1],", "["); }, 2, "36 cards"},
        Broken{"FirstDealLedByTheComputer",
               [](Lines& l) { edit(l, 5, "\"lead\":\"human\"", "\"lead\":\"computer\""); }, 5,
               "first lead"},
        Broken{"HumanDealtOutOfPackOrder",
               [](Lines& l) { edit(l, 6, "[[4,2],[2,3]", "[[2,3],[4,2]"); }, 6,
               "human's hand is not the next cards"},
        Broken{"CardsLeftMiscounted", [](Lines& l) { edit(l, 6, "\"kolvo\":28", "\"kolvo\":30"); },
               6, "kolvo"},
        // The computer's first four cards made four of one suit: the deal
        // had to be dealt again.
        Broken{"SpecialHandNotRedealt",
               [](Lines& l) {
                   edit(l, 4, "[3,1],[1,1],[6,1],[7,0],[0,2],[5,0],[3,0]",
                        "[5,0],[1,1],[3,0],[7,0],[0,2],[3,1],[6,1]");
                   edit(l, 6, "\"my\":[[8,0],[6,0],[3,1],[6,1]]", "\"my\":[[8,0],[6,0],[5,0],[3,0]]");
               },
               6, "not redealt"},
        // Two aces and the trump ace's partner moved away: nothing to redeal.
        Broken{"RedealWithoutSpecialHand",
               [](Lines& l) { edit(l, 270, "[8,2],[6,1],[0,3],[3,1]", "[3,1],[6,1],[0,3],[8,2]"); },
               273, "redeal without a special hand"},
        Broken{"RedealMiscounted", [](Lines& l) { edit(l, 273, "\"redeals\":1", "\"redeals\":0"); },
               273, "redeal count"},
        Broken{"LeadOfTwoSuits", [](Lines& l) { edit(l, 7, "[[2,3]]", "[[4,2],[2,3]]"); }, 7,
               "more than one suit"},
        Broken{"EmptyLead", [](Lines& l) { edit(l, 7, "[[2,3]]", "[]"); }, 7, "empty lead"},
        Broken{"LeadOutOfTurn", [](Lines& l) { edit(l, 7, "\"human\"", "\"computer\""); }, 7,
               "out of turn"},
        Broken{"SpecialHandMisnamed", [](Lines& l) { edit(l, 199, "\"qorv\":4", "\"qorv\":0"); },
               199, "special hand's code"},
        Broken{"AnswerOfTooManyCards", [](Lines& l) { edit(l, 8, "[[6,1]]", "[[6,1],[8,0]]"); },
               8, "as many cards"},
        Broken{"AnswerFromOutsideTheHand", [](Lines& l) { edit(l, 8, "[[6,1]]", "[[7,3]]"); }, 8,
               "answerer's hand"},
        Broken{"ComputerBeatsButDoesNotTake",
               [](Lines& l) { edit(l, 8, "\"taker\":\"computer\"", "\"taker\":\"human\""); }, 8,
               "did not take"},
        Broken{"HumanBeatsButDoesNotTake",
               [](Lines& l) { edit(l, 12, "\"taker\":\"human\"", "\"taker\":\"computer\""); }, 12,
               "did not take"},
        // Legal moves, but not the classic computer's: the king of trumps
        // raised from the nine, both cards of its longest suit led.
        Broken{"ComputerAnswerNotItsRules", [](Lines& l) { edit(l, 8, "[[6,1]]", "[[3,1]]"); }, 8,
               "answer is not the one its rules choose"},
        Broken{"ComputerLeadNotItsRules", [](Lines& l) { edit(l, 11, "[[8,0],[6,0]]", "[[8,0]]"); }, 11,
               "lead is not the one its rules choose"},
        Broken{"HumanAnswerNotInPairingOrder",
               [](Lines& l) { edit(l, 12, "[[1,1],[7,0]]", "[[7,0],[1,1]]"); }, 12,
               "pairing order"},
        Broken{"TrickPointsWrong", [](Lines& l) { edit(l, 9, "\"points\":4", "\"points\":5"); }, 9,
               "card points of both rows"},
        Broken{"RunningScoreWrong",
               [](Lines& l) { edit(l, 9, "\"yourscore\":-1", "\"yourscore\":0"); }, 9,
               "yourscore"},
        Broken{"DealEndsEarly", [](Lines& l) { l.erase(l.begin() + 55, l.begin() + 58); }, 56,
               "before the pack"},
        Broken{"RatingWrong", [](Lines& l) { edit(l, 59, "\"rating\":-26", "\"rating\":-25"); },
               59, "rating"},
        // 147 + 47 - 73 = 121, which must be taken as 120: with 120 the
        // deal passes and only the next deal's rating, not moved along, is
        // wrong; with 121 the deal itself is.
        Broken{"RatingOf121NotClamped",
               [](Lines& l) {
                   edit(l, 3, "\"new\":true,\"place\":null,\"rating\":0",
                        "\"new\":false,\"place\":0,\"rating\":147");
                   edit(l, 59, "\"rating\":-26", "\"rating\":121");
               },
               59, "clamped"},
        Broken{"RatingOf121Clamped",
               [](Lines& l) {
                   edit(l, 3, "\"new\":true,\"place\":null,\"rating\":0",
                        "\"new\":false,\"place\":0,\"rating\":147");
                   edit(l, 59, "\"rating\":-26", "\"rating\":120");
               },
               114, "rating"},
        Broken{"PenaltyWrong", [](Lines& l) { edit(l, 59, "\"yn\":2", "\"yn\":4"); }, 59,
               "penalty points"},
        Broken{"DrawnDealDoesNotDoubleKoef",
               [](Lines& l) { edit(l, 320, "\"koef\":2", "\"koef\":1"); }, 320, "60:60"},
        Broken{"KoefNotBackToOne", [](Lines& l) { edit(l, 377, "\"koef\":1", "\"koef\":2"); }, 377,
               "koef back to 1"},
        Broken{"MatchEndsEarly",
               [](Lines& l) {
                   l.insert(l.begin() + 59, "{\"ev\":\"match_end\",\"winner\":\"computer\",\"mbs\":1,"
                                            "\"ybs\":0,\"rating\":-26,\"games\":1,\"wins\":0}");
               },
               60, "before a side reaches 12"},
        Broken{"WrongWinner",
               [](Lines& l) { edit(l, 378, "\"winner\":\"computer\"", "\"winner\":\"human\""); },
               378, "winner"},
        Broken{"GamesNotCounted", [](Lines& l) { edit(l, 378, "\"games\":1", "\"games\":2"); }, 378,
               "games"},
        Broken{"RecordsOutOfOrder",
               [](Lines& l) { edit(l, 379, "\"rating\":0", "\"rating\":-500"); }, 379,
               "out of order"},
        Broken{"RecordsOfNinePlaces",
               [](Lines& l) {
                   edit(l, 379, "{\"name\":\"                    \",\"rating\":0,\"games\":0,\"wins\":0},", "");
               },
               379, "10 places"},
        Broken{"PlayerNotAtTheNumber",
               [](Lines& l) { edit(l, 379, "\"number\":9", "\"number\":8"); }, 379,
               "not filed at the number"},
        Broken{"RefusedLeadOfOneSuit", [](Lines& l) { edit(l, 39, "[[4,3],[1,2]]", "[[4,3]]"); },
               39, "lead of one suit was refused"},
        Broken{"RefusedAnswerOfTheRightCount",
               [](Lines& l) { edit(l, 131, "[[2,3],[0,1],[8,0]]", "[[2,3],[0,1]]"); }, 131,
               "as many cards as were led was refused"},
        Broken{"EventAfterTheExit", [](Lines& l) { l.push_back("{\"ev\":\"continue\",\"play\":true}"); },
               381, "after the exit"},
        // Leaving at the pause after the match's last deal books the match first.
        Broken{"ExitBeforeTheDecidedMatchIsBooked",
               [](Lines& l) { l.erase(l.begin() + 377, l.begin() + 379); }, 378, "without booking"},
        Broken{"ChangeOfPlayerBeforeTheDecidedMatchIsBooked",
               [](Lines& l) {
                   l.erase(l.begin() + 377, l.end());
                   l.push_back(CHANGE_UNSAVED);
               },
               378, "without booking"},
        Broken{"RecordsSavedTwiceAtTheChange",
               [](Lines& l) {
                   l.back() = l[378];
                   l.push_back(CHANGE_SAVED);
               },
               380, "middle of a dialog"}),
    [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// A change of player at the pause after a scored deal: the deal counts as
// played, so the next deal is led by the other side; after the match's last
// deal the booked match's records are the player's save.
TEST(TraceCheck, AChangeAtThePauseAfterADealCountsTheDeal) {
    Lines passed = load();
    passed.insert(passed.begin() + 59, {CHANGE_UNSAVED, SIGNIN_AGAIN});
    auto f = tracecheck::check_text(join(passed));
    EXPECT_FALSE(f) << "line " << f->line << ": " << f->rule;

    Lines kept = passed;  // the lead left with the side that led the scored deal
    edit(kept, 63, "\"lead\":\"computer\"", "\"lead\":\"human\"");
    f = tracecheck::check_text(join(kept));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->line, 63);
    EXPECT_NE(f->rule.find("first lead"), std::string::npos) << f->rule;

    Lines booked = load();
    booked.back() = CHANGE_SAVED;
    f = tracecheck::check_text(join(booked));
    EXPECT_FALSE(f) << "line " << f->line << ": " << f->rule;
}

// A trace that stopped in the middle (a crash) is checked as far as it goes.
TEST(TraceCheck, ACutTraceIsCheckedAsFarAsItGoes) {
    Lines lines = load();
    lines.resize(100);
    EXPECT_FALSE(tracecheck::check_text(join(lines)));
    auto f = tracecheck::check_text("");
    ASSERT_TRUE(f);
    EXPECT_NE(f->rule.find("empty"), std::string::npos);
}

// The reader takes what the trace writes and nothing looser.
TEST(TraceJson, ReadsTheTraceFormAndRefusesTheRest) {
    tracecheck::Json v;
    std::string e;
    ASSERT_TRUE(tracecheck::parse_json(R"({"a":[1,-2,[3]],"b":null,"c":true,"d":"\u0416\"x"})", &v, &e)) << e;
    ASSERT_NE(v.find("a"), nullptr);
    EXPECT_EQ(v.find("a")->items[1].i, -2);
    EXPECT_EQ(v.find("b")->kind, tracecheck::Json::Null);
    EXPECT_EQ(v.find("d")->s, "\xD0\x96\"x");
    for (const char* bad : {"{\"a\":1.5}", "{\"a\":1} x", "{\"a\":}", "[1,]", "{\"a\":\"open}", "tru"})
        EXPECT_FALSE(tracecheck::parse_json(bad, &v, &e)) << bad;
}

}  // namespace
