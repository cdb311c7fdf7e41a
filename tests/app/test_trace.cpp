// The play trace: every event as the exact line the readers of the trace
// rely on, names converted and escaped, and nothing written while closed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/trace.h"
#include "rules/pack.h"
#include "platform/cp866.h"
#include "tests/support/trace_lines.h"

namespace {

// The fixture shares its name with the helper it wraps, so the helper is written
// qor_test::TraceFile throughout.
class TraceFile : public ::testing::Test {
protected:
    qor_test::TraceFile trace;
    // A reference into trace, so trace has to be declared first: members are initialised in
    // declaration order.
    const std::string& path = trace.path();
    // A fatal failure here makes the framework skip the test body, so no test runs against a trace
    // that did not open.
    void SetUp() override { ASSERT_TRUE(trace.opened()); }
    // Read while the trace is still open: each line is on disk at once.
    std::vector<std::string> lines() const { return trace.lines(); }
    // Copies exactly 20 bytes and adds no terminator. The source must hold at least 20, so shorter
    // names are padded with spaces by the caller.
    static void name(PlayerRecord& r, const char* cp866_20) { std::memcpy(r.name, cp866_20, 20); }
};

TEST_F(TraceFile, EveryEventAsWritten) {
    // In CP866 each letter is one byte: 11 characters of name and 9 spaces make the 20 that name()
    // copies.
    static constexpr auto ivan = cp866::text("Иван Петров         ");
    static_assert(sizeof ivan.s >= 21);
    std::memset(&PLAYER, 0, sizeof PLAYER);
    name(PLAYER, ivan.s);
    PLAYER.games = 3;
    PLAYER.wins = 2;
    RATING = -45;
    TRUMP = 2;
    MOVE = 1;
    KOLVO = 28;
    KMAX = 4;
    YOURSCORE = 35;
    MYSCORE = -1;
    KOEF = 2;
    MN = 4;
    YN = 12;
    MBS = 1;
    YBS = 0;
    // Only {8,3} and {0,1} may reach the "give" line; the {5,5} behind the gap must not.
    CardCell yours[4] = {{8, 3}, {0, 1}, {-1, 0}, {5, 5}};  // a gap ends the hand
    CardCell mine[4] = {{7, 0}, {6, 1}, {5, 2}, {4, 3}};
    std::memcpy(YOURCARDS, yours, sizeof yours);
    std::memcpy(MYCARDS, mine, sizeof mine);

    // 40000 does not fit a signed 16-bit integer, so this line would show a seed narrowed to one.
    trace_start(40000);
    // The flag becomes "new" and the number "place"; the -1 of the next call must come out as
    // null, not as a number.
    trace_signin(false, 3);
    trace_signin(true, -1);
    trace_deal_start();
    trace_give(2);
    // Side 1 is the computer and 0 the human. The count decides how many cells are written: 2 of
    // the four here, all 4 in the next call.
    trace_lead(1, mine, 2, 0);
    trace_lead(0, mine, 4, 4);
    trace_refused("answer", yours, 2);
    trace_answer(0, mine, 3, 1);
    trace_trick(1, 21);
    trace_deal_end();
    trace_match_end(1);
    trace_continue(false);
    trace_player_change(true);
    trace_exit();

    // The record holds CP866 but the trace is UTF-8, and the padding spaces are kept.
    const std::string name_utf8 = "Иван Петров         ";
    const std::vector<std::string> want = {
        "{\"ev\":\"start\",\"seed\":40000}",
        "{\"ev\":\"signin\",\"name\":\"" + name_utf8 +
            "\",\"new\":false,\"place\":3,\"rating\":-45,\"games\":3,\"wins\":2}",
        "{\"ev\":\"signin\",\"name\":\"" + name_utf8 +
            "\",\"new\":true,\"place\":null,\"rating\":-45,\"games\":3,\"wins\":2}",
        "{\"ev\":\"deal_start\",\"trump\":2,\"lead\":\"computer\"}",
        "{\"ev\":\"give\",\"your\":[[8,3],[0,1]],\"my\":[[7,0],[6,1],[5,2],[4,3]],"
        "\"kolvo\":28,\"kmax\":4,\"redeals\":2}",
        "{\"ev\":\"lead\",\"side\":\"computer\",\"cards\":[[7,0],[6,1]],\"qorv\":0}",
        "{\"ev\":\"lead\",\"side\":\"human\",\"cards\":[[7,0],[6,1],[5,2],[4,3]],"
        "\"qorv\":4}",
        "{\"ev\":\"refused\",\"side\":\"human\",\"role\":\"answer\","
        "\"cards\":[[8,3],[0,1]]}",
        "{\"ev\":\"answer\",\"side\":\"human\",\"cards\":[[7,0],[6,1],[5,2]],"
        "\"taker\":\"computer\"}",
        "{\"ev\":\"trick\",\"taker\":\"computer\",\"points\":21,\"yourscore\":35,"
        "\"myscore\":-1}",
        "{\"ev\":\"deal_end\",\"yourscore\":35,\"myscore\":-1,\"rating\":-45,"
        "\"koef\":2,\"mn\":4,\"yn\":12}",
        "{\"ev\":\"match_end\",\"winner\":\"computer\",\"mbs\":1,\"ybs\":0,"
        "\"rating\":-45,\"games\":3,\"wins\":2}",
        "{\"ev\":\"continue\",\"play\":false}",
        "{\"ev\":\"player_change\",\"saved\":true}",
        "{\"ev\":\"exit\"}",
    };
    // Comparing whole vectors also catches a missing, extra or misplaced line.
    EXPECT_EQ(lines(), want);
    for (const std::string& l : lines()) EXPECT_EQ(qor_test::problem(l), "") << l;
}

TEST_F(TraceFile, ThePackFromItsHead) {
    // No shuffle takes place, so the line shows the pack in the order it was built: rank 8 first,
    // suits 3 to 0 within each rank.
    make_pack();
    trace_shuffle();
    // Freed before the assertions, because a failed ASSERT_EQ returns from the test at once.
    free_pack();
    std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(l[0].rfind("{\"ev\":\"shuffle\",\"pack\":[[8,3],[8,2],[8,1],[8,0],[7,3],", 0), 0u);
    // Three cells of 6 characters and the closing "]}" make 20.
    EXPECT_EQ(l[0].substr(l[0].size() - 20), ",[0,2],[0,1],[0,0]]}");
    EXPECT_EQ(qor_test::problem(l[0]), "");
}

TEST_F(TraceFile, RecordsWithEscapedNames) {
    std::memset(REC, 0, sizeof REC);
    // Quotes, a backslash and a control character must come out escaped; a
    // record of zero bytes has an empty name.
    name(REC[0], "a\"b\\c\x01              ");
    static constexpr auto olga = cp866::text("Ольга               ");
    name(REC[1], olga.s);
    REC[0].rating = 300;
    REC[0].games = 10;
    REC[0].wins = 7;
    REC[1].rating = -5;
    // NUMBER is written as it stands and does not limit the list: all ten records appear although
    // it is 1.
    NUMBER = 1;
    trace_records(true);

    std::string rec = "{\"name\":\"a\\\"b\\\\c\\u0001              \",\"rating\":300,\"games\":10,"
                      "\"wins\":7},{\"name\":\"Ольга               \",\"rating\":-5,\"games\":0,"
                      "\"wins\":0}";
    // Records 2 to 9 were only zeroed, and their names end at the first zero byte.
    for (int i = 2; i < 10; ++i) rec += ",{\"name\":\"\",\"rating\":0,\"games\":0,\"wins\":0}";
    const std::string want =
        "{\"ev\":\"records\",\"number\":1,\"rec\":[" + rec + "],\"saved\":true}";
    EXPECT_EQ(lines(), std::vector<std::string>{want});
    EXPECT_EQ(qor_test::problem(lines().at(0)), "");
}

// The exit line written before closing gives the file known contents, so a later write would show
// as a second line.
TEST_F(TraceFile, NothingIsWrittenWhileClosed) {
    trace_exit();
    trace_close();
    EXPECT_FALSE(trace_on());
    // Every event is a no-op now, the file keeps its one line.
    trace_start(1);
    trace_exit();
    trace_deal_end();
    trace_records(false);
    EXPECT_EQ(lines(), (std::vector<std::string>{"{\"ev\":\"exit\"}"}));

    // Opening a trace starts its file afresh.
    ASSERT_TRUE(trace_open(path.c_str()));
    EXPECT_TRUE(trace_on());
    trace_continue(true);
    EXPECT_EQ(lines(), (std::vector<std::string>{"{\"ev\":\"continue\",\"play\":true}"}));
}

// Failure has to show in both the return value and trace_on().
TEST(TraceOpen, AnUnwritablePathFails) {
    EXPECT_FALSE(trace_open("/nonexistent-dir/trace.jsonl"));
    EXPECT_FALSE(trace_on());
}

}  // namespace
