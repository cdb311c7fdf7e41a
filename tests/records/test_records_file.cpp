// The records file: filing the signed-in player, writing the table and
// reading it back, and refusing files that pass their sum but break the layout.
#include "records/records_file.h"

#include <vector>

#include "state/trace.h"
#include "records/protect.h"
#include "tests/records/test_records_support.h"
#include "tests/support/game_fixture.h"
#include "tests/support/trace_lines.h"

namespace {

using namespace rec_test;

// OutputF on the table: a save that failed would show its message there.
class RecordsSave : public testing::Test {
protected:
    void SetUp() override { qor_test::start_table(); }
    void TearDown() override { qor_test::stop(); }
};

// Ten records named A..J with the given numbers, as REC holds them.
struct Row {
    i16 rating, games, wins;
};

void set_rec(const std::vector<Row>& rows) {
    for (int i = 0; i < 10; ++i) {
        char name[2] = {static_cast<char>('A' + i), 0};
        REC[i] = record(name, rows[static_cast<std::size_t>(i)].rating,
                        rows[static_cast<std::size_t>(i)].games,
                        rows[static_cast<std::size_t>(i)].wins);
    }
}

std::string order() {
    std::string s;
    for (const PlayerRecord& r : REC) s += r.name[0];
    return s;
}

struct FilingCase {
    const char* what;
    std::vector<Row> rec;
    Row player;
    int number;
    const char* order;  // names by place after the filing; P is the player
};

TEST_F(RecordsSave, FilesThePlayerInOrder) {
    const std::vector<Row> falling = {{90, 1, 1}, {80, 1, 1}, {70, 1, 1}, {60, 1, 1}, {50, 1, 1},
                                      {40, 1, 1}, {30, 1, 1}, {20, 1, 1}, {10, 1, 1}, {5, 1, 1}};
    std::vector<Row> ties = falling;
    ties[3] = {60, 4, 2};
    ties[4] = {60, 6, 2};
    const std::vector<Row> empty(10, Row{0, 0, 0});
    const FilingCase cases[] = {
        {"the best of all", falling, {100, 1, 0}, 0, "PABCDEFGHI"},
        {"a middle rating: place 9 drops out", falling, {45, 1, 0}, 5, "ABCDEPFGHI"},
        {"below all ten: takes place 9", falling, {1, 1, 0}, 9, "ABCDEFGHIP"},
        {"equal rating, fewer games stands higher", ties, {60, 5, 0}, 4, "ABCDPEFGHI"},
        {"equal rating and games, more wins stands higher", ties, {60, 4, 3}, 3, "ABCPDEFGHI"},
        {"equal rating and games, fewer wins stands lower", ties, {60, 4, 1}, 4, "ABCDPEFGHI"},
        {"equal in all three: just after", ties, {60, 4, 2}, 4, "ABCDPEFGHI"},
        {"a negative rating goes below empty places", empty, {-3, 1, 0}, 9, "ABCDEFGHIP"},
        {"a first match won above empty places", empty, {3, 1, 1}, 0, "PABCDEFGHI"},
    };
    for (const FilingCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        set_rec(c.rec);
        dir.fill(REC);
        PLAYER = record("P", c.player.rating, c.player.games, c.player.wins);
        NUMBER = -1;
        EXPECT_EQ(OutputF(), 1);
        EXPECT_EQ(NUMBER, c.number);
        EXPECT_EQ(order(), c.order);
        EXPECT_TRUE(same(REC[NUMBER], PLAYER));
    }
}

// The table as the next start reads it: the checks pass and InputF fills REC.
void restart() {
    std::memset(REC, 0, sizeof REC);
    Ending e = run_to_end([] {
        Protect();
        InputF();
    });
    ASSERT_FALSE(e.ended) << e.out;
}

TEST_F(RecordsSave, WritesATableThatReadsBackWhole) {
    GameDir dir;
    PlayerRecord table[10];
    fill_empty_table(table);
    dir.fill(table);
    static constexpr auto cyrillic = cp866::text("Ёжик в тумане яЯ");
    for (int i = 0; i < 9; ++i) {
        REC[i] = record(i % 2 ? cyrillic.s : "~ !\"#$%&'()*+,-./09", static_cast<i16>(32767 - i),
                        static_cast<i16>(i * 1000), static_cast<i16>(i));
        for (int j = 0; j < 10; ++j) REC[i].password[j] = static_cast<char>(32 + i * 24 + j * 2);
    }
    REC[9] = record("Z", -32768, 32767, -32768, "\xFF\xFE\xFD\xFC\xFB\xFA\xF0\xE0\x80\x20");
    REC[9].rating = -32767;  // still the lowest, so the filing keeps every row
    PLAYER = REC[9];
    PLAYER.rating = -32768;
    PlayerRecord written[10];
    ASSERT_EQ(OutputF(), 1);
    std::memcpy(written, REC, sizeof written);
    EXPECT_EQ(NUMBER, 9);
    restart();
    EXPECT_TRUE(same_table(REC, written));
}

// Each number goes to the file with its place's offset, wrapping in 16 bits:
// a sum above 32767 is stored as the negative number it wraps to.
TEST_F(RecordsSave, StoresNumbersWithTheirOffsetWrapping) {
    GameDir dir;
    PlayerRecord table[10];
    fill_empty_table(table);
    dir.fill(table);
    std::memcpy(REC, table, sizeof REC);
    int place = 0;
    for (int p = 0; p < 10; ++p)
        if (NUMBER_OFFSET[p] > NUMBER_OFFSET[place]) place = p;
    const i16 rating = static_cast<i16>(32767 - NUMBER_OFFSET[place] + 100);
    for (int p = 0; p < place; ++p) REC[p].rating = 32767;
    PLAYER = record("Wrapped", rating, 1, 1);
    ASSERT_EQ(OutputF(), 1);
    ASSERT_EQ(NUMBER, place);
    const std::string stored = " " + std::to_string(-32768 + 99) + " ";
    EXPECT_NE(read_bytes("qor.sav").find(stored), std::string::npos);
    restart();
    EXPECT_EQ(REC[place].rating, rating);
}

// Whatever REC holds, the file written stays one the next start accepts.
TEST_F(RecordsSave, KeepsTheFileReadableWhateverTheTableHolds) {
    GameDir dir;
    PlayerRecord table[10];
    fill_empty_table(table);
    dir.fill(table);
    std::memset(REC, 0, sizeof REC);  // names and passwords of zero bytes
    PLAYER = record("\xF5\xFF\x0D\x1A", 5, 1, 1, "\x0D\x0A\x1A");
    ASSERT_EQ(OutputF(), 1);
    restart();
    EXPECT_EQ(REC[0].rating, 5);
    EXPECT_EQ(std::string(REC[1].name), std::string(20, ' '));
}

std::string put(std::string s, std::size_t at, int byte) {
    return s.replace(at, 1, 1, static_cast<char>(byte));
}

struct MalformedCase {
    const char* what;
    std::function<std::string(std::string)> change;  // of a good file's bytes
    bool refused;
};

// A file that passes its sum but breaks the layout is refused as a damaged
// qor.sav, and nothing of it reaches REC.
TEST(InputF, RefusesAMalformedFileThatPassesItsSum) {
    PlayerRecord table[10];
    fill_empty_table(table);
    table[0] = record("Somebody", 10, 1, 1);
    auto numbers_at = [](const std::string& s) { return s.find(' ', 300); };
    const MalformedCase cases[] = {
        {"a good file", [](std::string s) { return s; }, false},
        {"trailing garbage after the numbers", [](std::string s) { return s + " 77 xyz\x01"; },
         false},
        {"the file ends in the names", [](std::string s) { return s.substr(0, 150); }, true},
        {"the file ends in the passwords", [](std::string s) { return s.substr(0, 299); }, true},
        {"a name byte below 32 once unscrambled",
         [](std::string s) { return put(s, 3, CODE[(NAME_KEY_START[0] + 3) % 15] + 31); },
         true},
        {"a zero name byte",
         [](std::string s) { return put(s, 20, CODE[NAME_KEY_START[1]]); },
         true},
        {"a password byte below 32",
         [](std::string s) { return put(s, 205, 31); },
         true},
        {"the numbers end early",
         [](std::string s) { return s.substr(0, s.rfind(' ')); }, true},
        {"no numbers at all", [](std::string s) { return s.substr(0, 300); }, true},
        {"a number that is not one",
         [&](std::string s) { return put(s, numbers_at(s) + 1, 'x'); },
         true},
        {"a number beyond 16 bits",
         [&](std::string s) { return s.insert(numbers_at(s) + 1, "99999"); }, true},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        dir.fill(table);
        dir.write_records(c.change(disk_bytes(sav_text(table))));
        for (PlayerRecord& r : REC) r = record("Before", 1, 2, 3);
        Ending e = run_to_end([] {
            Protect();
            InputF();
        });
        if (c.refused) {
            EXPECT_TRUE(e.ended);
            EXPECT_NE(e.status, 0);
            EXPECT_EQ(e.out, report("qor.sav"));
            EXPECT_TRUE(same(REC[0], record("Before", 1, 2, 3)));
        } else {
            EXPECT_FALSE(e.ended) << e.out;
            EXPECT_TRUE(same_table(REC, table));
        }
        EXPECT_EQ(dos::fcloseall(), 0);
    }
    ERROR = 0;
}

// Every OutputF ends with the records event, saying whether the save worked.
TEST_F(RecordsSave, TracesTheTableAndWhetherItWasSaved) {
    GameDir dir;
    PlayerRecord table[10];
    fill_empty_table(table);
    dir.fill(table);
    std::memcpy(REC, table, sizeof REC);
    qor_test::TraceFile trace;
    ASSERT_TRUE(trace.opened());
    PLAYER = record("Traced", 7, 1, 1);
    OutputF();
    const std::string line = trace.last();
    EXPECT_EQ(qor_test::member(line, "ev").s, "records") << line;
    EXPECT_EQ(qor_test::member(line, "number").i, 0) << line;
    const qor_test::Json rec = qor_test::member(line, "rec");
    ASSERT_EQ(rec.items.size(), 10u) << line;
    EXPECT_EQ(rec.items[0].find("name")->s.rfind("Traced", 0), 0u) << line;
    const qor_test::Json saved = qor_test::member(line, "saved");
    EXPECT_EQ(saved.kind, qor_test::Json::Bool) << line;
    EXPECT_TRUE(saved.b) << line;
}

}  // namespace
