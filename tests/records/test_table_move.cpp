// A change of level between matches moves the signed-in player's record to
// the other computer's table: his record there when he has one, a fresh one
// with his name and password otherwise; the table he leaves gets his filed
// record back as it stands on disk.
#include "records/ranking.h"
#include "records/records_file.h"
#include "state/level.h"
#include "tests/records/test_records_support.h"
#include "tests/support/game_fixture.h"

namespace {

using namespace rec_test;

// The name and figures, which is what a record's trip through the file keeps.
bool same_record(const PlayerRecord& a, const PlayerRecord& b) {
    return std::memcmp(a.name, b.name, 20) == 0 && a.rating == b.rating && a.games == b.games &&
           a.wins == b.wins;
}
bool same_records(const PlayerRecord* a, const PlayerRecord* b) {
    for (int i = 0; i < 10; ++i)
        if (!same_record(a[i], b[i])) return false;
    return true;
}

class TableMove : public testing::Test {
protected:
    void SetUp() override {
        qor_test::start_table();
        fill_empty_table(classic);
        classic[0] = record("Anna", 300, 5, 4, "pw-a");
        classic[1] = record("Boris", 120, 9, 5, "pw-b");
        fill_empty_table(expert);
        expert[0] = record("Boris", 40, 2, 1, "pw-b");
        dir.fill(classic);
        const std::string sav = disk_bytes(sav_text(expert));
        write_bytes("qorx.sav", sav);
        write_bytes("qorx.sum", sum_file(sum_of(dir.cards), sum_of(dir.help), EXE_SUM, sum_of(sav)));
        InputF();
        LEVEL = LEVEL_NEXT = LEVEL_CLASSIC;
        MATCH_ON = 0;
        show_table_of(LEVEL_CLASSIC);
    }
    void TearDown() override {
        LEVEL = LEVEL_NEXT = LEVEL_CLASSIC;
        show_table_of(LEVEL_CLASSIC);
        qor_test::stop();
    }
    // Signs in the player of place r of REC, as the sign-in does.
    void sign_in(int r) {
        PLAYER = REC[r];
        RATING = PLAYER.rating;
        lift_record(r);
        player_signed_in_now();
    }
    GameDir dir;
    PlayerRecord classic[10], expert[10];
};

TEST_F(TableMove, ThePlayerTakesHisRecordOfTheOtherTableAndLeavesHisOwnFiled) {
    sign_in(1);  // Boris
    choose_level(LEVEL_EXPERT);
    EXPECT_TRUE(follow_level());
    EXPECT_TRUE(same_record(PLAYER, expert[0]));
    EXPECT_EQ(RATING, 40);
    EXPECT_EQ(REC[0].games, 0) << "his expert record is out of the table while he plays";
    EXPECT_FALSE(follow_level()) << "nothing moves while the level stays";
    choose_level(LEVEL_CLASSIC);
    EXPECT_TRUE(follow_level());
    EXPECT_TRUE(same_record(PLAYER, classic[1]));
    // Filed again, the classic table is the one on disk.
    PlayerRecord filed[10];
    std::memcpy(filed, REC, sizeof filed);
    const int q = record_place(PLAYER.rating, PLAYER.games, PLAYER.wins);
    for (int k = 9; k > q; --k) filed[k] = filed[k - 1];
    filed[q] = PLAYER;
    EXPECT_TRUE(same_records(filed, classic));
    // And the expert table got his expert record back.
    show_table_of(LEVEL_EXPERT);
    EXPECT_TRUE(same_records(REC, expert));
}

// At the sign-in PLAYER is the last player's, filed already: a change of
// level there (F4 opened while the next match's level differs) moves nothing.
TEST_F(TableMove, NothingMovesWhileTheSignInIsUp) {
    PLAYER = REC[1];  // the last player, filed
    choose_level(LEVEL_EXPERT);
    show_table_of(LEVEL_CLASSIC);
    EXPECT_FALSE(follow_level());
    EXPECT_TRUE(same_records(REC, classic));
    show_table_of(LEVEL_EXPERT);
    EXPECT_TRUE(same_records(REC, expert));
}

TEST_F(TableMove, APlayerUnknownToTheOtherTableStartsThereWithAFreshRecord) {
    sign_in(0);  // Anna
    const PlayerRecord signed_in = PLAYER;
    choose_level(LEVEL_EXPERT);
    EXPECT_TRUE(follow_level());
    EXPECT_EQ(std::memcmp(PLAYER.name, classic[0].name, 20), 0);
    EXPECT_EQ(std::memcmp(PLAYER.password, signed_in.password, sizeof PLAYER.password), 0);
    EXPECT_EQ(PLAYER.games, 0);
    EXPECT_EQ(PLAYER.wins, 0);
    EXPECT_EQ(PLAYER.rating, 0);
    EXPECT_EQ(RATING, 0);
    EXPECT_TRUE(same_records(REC, expert));
    // Her first expert match is booked in the expert pair alone.
    const std::string classic_sav = read_bytes("qor.sav");
    PLAYER.games = 1;
    PLAYER.rating = 25;
    ASSERT_EQ(OutputF(), 1);
    EXPECT_EQ(read_bytes("qor.sav"), classic_sav);
    InputF();
    show_table_of(LEVEL_EXPERT);
    EXPECT_TRUE(same_record(REC[0], expert[0]));
    EXPECT_TRUE(same_record(REC[1], PLAYER));
}

}  // namespace
