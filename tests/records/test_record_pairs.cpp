// Both tables of ten (against the classic computer and against the expert)
// go through the same journaled save, each under its own new files and
// marker: a save of one is whole, an interrupted one is settled by the next
// recovery of that pair, a damaged replacement is refused, and nothing of
// either ever touches the other pair's files.
#include <map>

#include "tests/records/test_records_support.h"
#include "tests/support/save_seam.h"

namespace {

using namespace rec_test;

struct PairCase {
    const char* label;
    const RecordsPair* pair;
    const RecordsPair* other;
};

const PairCase PAIRS[] = {
    {"classic", &CLASSIC_RECORDS, &EXPERT_RECORDS},
    {"expert", &EXPERT_RECORDS, &CLASSIC_RECORDS},
};

std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(".")) files[e.path().filename().string()] = read_bytes(e.path());
    return files;
}

// A game directory holding both pairs: `old_table` in the pair under test,
// `other_table` in the other one.
struct TwoPairs {
    GameDir dir;
    PlayerRecord old_table[10], other_table[10], new_table[10];
    std::string old_sav, old_sum, new_sav, new_sum;

    explicit TwoPairs(const PairCase& c) {
        fill_empty_table(old_table);
        old_table[0] = record("First", 300, 5, 4);
        fill_empty_table(other_table);
        other_table[0] = record("Elsewhere", 80, 3, 1);
        std::memcpy(new_table, old_table, sizeof new_table);
        new_table[1] = record("Newcomer", 150, 1, 1);
        dir.fill(old_table);
        write_pair(*c.pair, old_table, &old_sav, &old_sum);
        write_pair(*c.other, other_table, nullptr, nullptr);
        new_sav = disk_bytes(sav_text(new_table));
        new_sum = sum_file(sum_of(dir.cards), sum_of(dir.help), EXE_SUM, sum_of(new_sav));
    }
    void write_pair(const RecordsPair& p, const PlayerRecord* t, std::string* sav, std::string* sum) {
        const std::string s = disk_bytes(sav_text(t));
        const std::string m = sum_file(sum_of(dir.cards), sum_of(dir.help), EXE_SUM, sum_of(s));
        write_bytes(p.sav, s);
        write_bytes(p.sum, m);
        if (sav) *sav = s;
        if (sum) *sum = m;
    }
};

int steps_run = 0, crash_step = -1;
SaveFault crash_at(SaveStep, const char*, const char*, std::span<const std::uint8_t>) {
    return steps_run++ == crash_step ? SaveFault::Crash : SaveFault::None;
}

class RecordPairs : public testing::TestWithParam<PairCase> {
protected:
    void TearDown() override { set_save_hook(nullptr); }
};

TEST_P(RecordPairs, ASaveReplacesThisPairAloneAndLeavesNothingBeside) {
    const PairCase& c = GetParam();
    TwoPairs d(c);
    const std::string other_sav = read_bytes(c.other->sav), other_sum = read_bytes(c.other->sum);
    ASSERT_TRUE(replace_records(d.new_sav, d.new_sum, *c.pair));
    EXPECT_EQ(read_bytes(c.pair->sav), d.new_sav);
    EXPECT_EQ(read_bytes(c.pair->sum), d.new_sum);
    EXPECT_EQ(read_bytes(c.other->sav), other_sav);
    EXPECT_EQ(read_bytes(c.other->sum), other_sum);
    for (const RecordsPair* p : RECORDS_PAIRS)
        for (const char* name : {p->sav_new, p->sum_new, p->commit}) EXPECT_FALSE(fs::exists(name)) << name;
}

// Stopped at every step of a save, the next recovery of the pair leaves the
// old pair or the new one whole, and the other pair as it was.
TEST_P(RecordPairs, AnInterruptedSaveIsSettledByTheNextRecovery) {
    const PairCase& c = GetParam();
    int steps = 0;
    {
        TwoPairs d(c);
        steps_run = 0;
        crash_step = -1;
        set_save_hook(crash_at);
        ASSERT_TRUE(replace_records(d.new_sav, d.new_sum, *c.pair));
        steps = steps_run;
    }
    ASSERT_GT(steps, 4);
    bool saw_old = false, saw_new = false;
    for (int k = 0; k < steps; ++k) {
        SCOPED_TRACE("stopped at step " + std::to_string(k));
        TwoPairs d(c);
        const auto other_before = std::make_pair(read_bytes(c.other->sav), read_bytes(c.other->sum));
        steps_run = 0;
        crash_step = k;
        set_save_hook(crash_at);
        EXPECT_THROW(replace_records(d.new_sav, d.new_sum, *c.pair), SaveCrash);
        set_save_hook(nullptr);
        // The other pair's recovery neither completes nor discards this one's journal.
        const auto left = snapshot();
        EXPECT_TRUE(recover_records(*c.other));
        EXPECT_EQ(snapshot(), left);
        EXPECT_TRUE(recover_records(*c.pair));
        for (const char* name : {c.pair->sav_new, c.pair->sum_new, c.pair->commit})
            EXPECT_FALSE(fs::exists(name)) << name;
        const std::string sav = read_bytes(c.pair->sav), sum = read_bytes(c.pair->sum);
        const bool old_pair = sav == d.old_sav && sum == d.old_sum;
        const bool new_pair = sav == d.new_sav && sum == d.new_sum;
        EXPECT_TRUE(old_pair || new_pair);
        saw_old |= old_pair;
        saw_new |= new_pair;
        EXPECT_EQ(std::make_pair(read_bytes(c.other->sav), read_bytes(c.other->sum)), other_before);
    }
    EXPECT_TRUE(saw_old);
    EXPECT_TRUE(saw_new);
}

// A commit whose new records were changed after it (a bit flipped on the
// disk, a file edited) is refused: the pair in place stays, the leftovers go.
TEST_P(RecordPairs, ADamagedCommittedReplacementIsRefused) {
    const PairCase& c = GetParam();
    TwoPairs d(c);
    steps_run = 0;
    crash_step = -1;
    set_save_hook(crash_at);
    ASSERT_TRUE(replace_records(d.new_sav, d.new_sum, *c.pair));
    const int steps = steps_run;
    // Stop the save just before its first rename, with the marker written.
    int before_rename = -1;
    for (int k = 0; k < steps && before_rename < 0; ++k) {
        TwoPairs e(c);
        steps_run = 0;
        crash_step = k;
        EXPECT_THROW(replace_records(e.new_sav, e.new_sum, *c.pair), SaveCrash);
        if (fs::exists(c.pair->commit) && fs::exists(c.pair->sav_new) && fs::exists(c.pair->sum_new) &&
            read_bytes(c.pair->sav_new) == e.new_sav) {
            before_rename = k;
            set_save_hook(nullptr);
            std::string bytes = read_bytes(c.pair->sav_new);
            bytes[30] = static_cast<char>(bytes[30] ^ 1);
            write_bytes(c.pair->sav_new, bytes);
            EXPECT_TRUE(recover_records(*c.pair));
            EXPECT_EQ(read_bytes(c.pair->sav), e.old_sav);
            EXPECT_EQ(read_bytes(c.pair->sum), e.old_sum);
            for (const char* name : {c.pair->sav_new, c.pair->sum_new, c.pair->commit})
                EXPECT_FALSE(fs::exists(name)) << name;
            set_save_hook(crash_at);
        }
    }
    EXPECT_GE(before_rename, 0);
}

INSTANTIATE_TEST_SUITE_P(BothTables, RecordPairs, testing::ValuesIn(PAIRS),
                         [](const testing::TestParamInfo<PairCase>& i) { return std::string(i.param.label); });

// Both pairs are files of the game: no output may be written over them.
TEST(RecordPairFiles, BothPairsAreGameFiles) {
    const std::vector<std::string> names = game_file_names();
    for (const RecordsPair* p : RECORDS_PAIRS)
        for (const char* name : {p->sav, p->sum, p->sav_new, p->sum_new, p->commit})
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
