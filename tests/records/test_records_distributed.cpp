// The distributed records: what the build's datagen puts into a game
// directory, what it keeps in one that has been played in, and the reset
// that starts a player's refused records afresh.
#include "recfiles/distributed.h"

#include <sys/wait.h>

#include "records/protect.h"
#include "records/records_file.h"
#include "tests/records/test_records_support.h"

namespace {

using namespace rec_test;

struct Outcome {
    int status;
    std::string err;
};

// Runs a command line in the current directory, its standard error kept.
Outcome run(const std::string& command) {
    int raw = std::system((command + " >/dev/null 2>stderr.txt").c_str());
    Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes("stderr.txt")};
    fs::remove("stderr.txt");
    return r;
}

// The checks and the reading of the records pass in the current directory.
bool starts(PlayerRecord table[10]) {
    std::memset(REC, 0, sizeof REC);
    Ending e = run_to_end([] {
        Protect();
        InputF();
    });
    ERROR = 0;
    std::memcpy(table, REC, sizeof REC);
    return !e.ended;
}

PlayerRecord empty_table[10];

class Distributed : public testing::Test {
protected:
    void SetUp() override {
        fill_empty_table(empty_table);
        fill_empty_table(played);
        played[0] = record("Played", 44, 3, 2);
    }
    PlayerRecord played[10];
};

TEST_F(Distributed, TheBuildsFilesPassTheChecks) {
    GameDir dir;
    for (const char* name : {"cards.pic", "qortext.hlp", "qor.sav", "qor.sum"})
        fs::copy_file(fs::path(QOR_DIST_DIR) / name, name);
    PlayerRecord table[10];
    EXPECT_TRUE(starts(table));
    std::string sav, sum;
    ASSERT_TRUE(distributed_pair(&sav, &sum));
    // Lines 2 to 4 of the build's sum file are those of the distributed pair,
    // whatever records the game directory holds by now.
    EXPECT_EQ(read_bytes("qor.sum").substr(0, 53), sum.substr(0, 53));
}

TEST_F(Distributed, DatagenWritesTenEmptyPlacesIntoAFreshDirectory) {
    GameDir dir;
    dir.fill(played);
    fs::remove("qor.sav");
    fs::remove("qor.sum");
    ASSERT_EQ(run(std::string(QOR_DATAGEN) + " .").status, 0);
    PlayerRecord table[10];
    ASSERT_TRUE(starts(table));
    EXPECT_TRUE(same_table(table, empty_table));
    EXPECT_EQ(read_bytes("qor.sav"), distributed_sav());
}

TEST_F(Distributed, DatagenKeepsTheRecordsOfAPlayedDirectory) {
    GameDir dir;
    dir.fill(played);
    const std::string sav = read_bytes("qor.sav");
    // The build has drawn new card pictures of the same length.
    std::string cards = dir.cards;
    cards[100] = static_cast<char>(cards[100] + 1);
    write_bytes("cards.pic", cards);
    ASSERT_EQ(run(std::string(QOR_DATAGEN) + " .").status, 0);
    EXPECT_EQ(read_bytes("qor.sav"), sav);
    PlayerRecord table[10];
    ASSERT_TRUE(starts(table));
    EXPECT_TRUE(same_table(table, played));
}

// The warning is in the player's language: the one --lang names, else the
// one his settings keep, else Russian.
TEST_F(Distributed, DatagenLeavesRecordsThatFailTheirSumAlone) {
    GameDir dir;
    dir.fill(played);
    std::string sav = read_bytes("qor.sav");
    sav[5] = static_cast<char>(sav[5] + 1);
    write_bytes("qor.sav", sav);
    const std::string sum = read_bytes("qor.sum");
    const fs::path config = fs::current_path() / "config";
    const std::string datagen = "XDG_CONFIG_HOME='" + config.string() + "' " + QOR_DATAGEN;
    const char* const RU = "qor: предупреждение: ./qor.sav не сходится со своей суммой в qor.sum";
    const char* const EN = "qor: warning: ./qor.sav does not match its sum in qor.sum";
    struct Case {
        const char* settings;  // the player's settings file; nullptr: none
        const char* args;
        const char* says;
    } cases[] = {
        {nullptr, "", RU},
        {nullptr, "--lang en", EN},
        {"lang = en\n", "", EN},
        {"lang = en\n", "--lang ru", RU},
        {"lang = ru\n", "", RU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings ? c.settings : "(no settings) ") + c.args);
        fs::remove_all(config);
        if (c.settings) {
            fs::create_directories(config / "qor");
            write_bytes(config / "qor" / "settings", c.settings);
        }
        Outcome r = run(datagen + " " + c.args + " .");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(read_bytes("qor.sav"), sav);
        EXPECT_EQ(read_bytes("qor.sum"), sum);
    }
    fs::remove_all(config);
}

TEST_F(Distributed, ResetSetsTheRefusedRecordsAsideAndStartsAfresh) {
    GameDir dir;
    dir.fill(played);
    std::string sav = read_bytes("qor.sav");
    sav[5] = static_cast<char>(sav[5] + 1);
    write_bytes("qor.sav", sav);
    const std::string sum = read_bytes("qor.sum");
    ASSERT_EQ(run(std::string(QOR_PROGRAM) + " --reset-records --dir .").status, 0);
    PlayerRecord table[10];
    ASSERT_TRUE(starts(table));
    EXPECT_TRUE(same_table(table, empty_table));
    int kept = 0;
    for (const auto& e : fs::directory_iterator(".")) {
        std::string name = e.path().filename().string();
        if (name.rfind("qor.sav.20", 0) == 0) {
            EXPECT_EQ(read_bytes(e.path()), sav);
            ++kept;
        } else if (name.rfind("qor.sum.20", 0) == 0) {
            EXPECT_EQ(read_bytes(e.path()), sum);
            ++kept;
        }
    }
    EXPECT_EQ(kept, 2);
}

// The expert's table beside qor.sav: the renewal of a player's directory
// adds the distributed one where there is none, and never replaces one that
// is there, whole or damaged.
TEST_F(Distributed, TheRenewalAddsTheExpertPairAndNeverReplacesIt) {
    GameDir dir;
    dir.fill(played);
    const std::string datagen = std::string(QOR_DATAGEN) + " --lang en --from '" + QOR_DIST_DIR + "' -- .";
    ASSERT_EQ(run(datagen).status, 0);
    std::string sav, sum;
    ASSERT_TRUE(distributed_pair(&sav, &sum));
    EXPECT_EQ(read_bytes(EXPERT_RECORDS.sav), sav);
    EXPECT_EQ(read_bytes(EXPERT_RECORDS.sum), sum);
    PlayerRecord table[10];
    ASSERT_TRUE(starts(table));

    const std::string expert_sav = disk_bytes(sav_text(played));
    // The data files are the installation's now.
    const std::string expert_sum =
        sum_file(sum_of(read_bytes("cards.pic")), sum_of(read_bytes("qortext.hlp")), EXE_SUM, sum_of(expert_sav));
    write_bytes(EXPERT_RECORDS.sav, expert_sav);
    write_bytes(EXPERT_RECORDS.sum, expert_sum);
    Outcome r = run(datagen);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(EXPERT_RECORDS.sav), expert_sav);
    EXPECT_EQ(read_bytes(EXPERT_RECORDS.sum), expert_sum);

    std::string damaged = expert_sav;
    damaged[5] = static_cast<char>(damaged[5] + 1);
    write_bytes(EXPERT_RECORDS.sav, damaged);
    r = run(datagen);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("./qorx.sav does not match its sum in qorx.sum"), std::string::npos) << r.err;
    EXPECT_EQ(read_bytes(EXPERT_RECORDS.sav), damaged);
    EXPECT_EQ(read_bytes(EXPERT_RECORDS.sum), expert_sum);
    EXPECT_EQ(read_bytes("qor.sav"), disk_bytes(sav_text(played)));
}

TEST_F(Distributed, ResetStartsBothTablesAfreshAndKeepsCopiesOfEach) {
    GameDir dir;
    dir.fill(played);
    const std::string expert_sav = disk_bytes(sav_text(played));
    write_bytes(EXPERT_RECORDS.sav, expert_sav);
    write_bytes(EXPERT_RECORDS.sum, read_bytes("qor.sum"));
    ASSERT_EQ(run(std::string(QOR_PROGRAM) + " --reset-records --dir .").status, 0);
    std::string sav, sum;
    ASSERT_TRUE(distributed_pair(&sav, &sum));
    for (const RecordsPair* p : RECORDS_PAIRS) {
        EXPECT_EQ(read_bytes(p->sav), sav) << p->sav;
        EXPECT_EQ(read_bytes(p->sum), sum) << p->sum;
    }
    int kept = 0;
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().filename().string().rfind("qorx.sav.20", 0) == 0) {
            EXPECT_EQ(read_bytes(e.path()), expert_sav);
            ++kept;
        }
    EXPECT_EQ(kept, 1);
}

}  // namespace
