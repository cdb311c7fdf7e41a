// The records and their sum are replaced together: whatever step of a save
// fails or is interrupted (the program stopped, or the power lost with only
// what was synced kept), and wherever the recovery that follows is itself
// interrupted, the next start accepts the files and finds the old table or
// the new one, whole.
#include <algorithm>
#include <iostream>
#include <map>
#include <vector>

#include "state/trace.h"
#include "display/table.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "records/protect.h"
#include "tests/support/save_seam.h"
#include "records/records_file.h"
#include "tests/records/test_records_support.h"
#include "tests/support/game_fixture.h"
#include "tests/support/trace_lines.h"
#include "toolkit/waits.h"

namespace {

using namespace rec_test;

// The directory as a loss of power would leave it: a file keeps the bytes
// it had when it was last synced, the directory the names it had when it
// was last synced. Follows every step of a save as the seam reports it.
struct PowerLoss {
    struct File {
        std::string data, durable;
    };
    std::vector<File> files;
    std::map<std::string, std::size_t> names, durable_names;

    void load() {
        *this = {};
        for (const auto& e : fs::directory_iterator(".")) {
            std::string bytes = read_bytes(e.path());
            files.push_back({bytes, bytes});
            names[e.path().filename().string()] = files.size() - 1;
        }
        durable_names = names;
    }

    void step(SaveStep s, const std::string& name, const std::string& to,
              std::span<const std::uint8_t> bytes, SaveFault f) {
        bool runs = f == SaveFault::None;
        switch (s) {
            case SaveStep::Create:
                if (!runs) break;
                if (names.count(name)) files[names[name]].data.clear();
                else {
                    files.push_back({});
                    names[name] = files.size() - 1;
                }
                break;
            case SaveStep::Write:
                if (names.count(name))
                    files[names[name]].data.append(reinterpret_cast<const char*>(bytes.data()),
                                                   runs ? bytes.size() : bytes.size() / 2);
                break;
            case SaveStep::Sync:
                if (runs) files[names.at(name)].durable = files[names.at(name)].data;
                break;
            case SaveStep::Close: break;
            case SaveStep::Rename:
                if (runs) {
                    names[to] = names.at(name);
                    names.erase(name);
                }
                break;
            case SaveStep::Remove:
                if (runs) names.erase(name);
                break;
            case SaveStep::SyncDir:
                if (runs) durable_names = names;
                break;
        }
    }

    // Into the current directory, which is empty.
    void write_out() const {
        for (const auto& [name, i] : durable_names) write_bytes(name, files[i].durable);
    }
};

const char* step_name(SaveStep s) {
    switch (s) {
        case SaveStep::Create: return "create";
        case SaveStep::Write: return "write";
        case SaveStep::Sync: return "sync";
        case SaveStep::Close: return "close";
        case SaveStep::Rename: return "rename";
        case SaveStep::Remove: return "remove";
        case SaveStep::SyncDir: return "sync the directory";
    }
    return "?";
}

// The seam's hook: counts the steps, makes step `at` fail or crash (and
// step `crash_at` crash, after a failure), and keeps the power-loss view up
// to date.
struct Faults {
    int count = 0;
    int at = -1, crash_at = -1;
    SaveFault fault = SaveFault::None;
    std::vector<std::string> steps;
    PowerLoss disk;
} faults;

SaveFault hook(SaveStep s, const char* name, const char* to, std::span<const std::uint8_t> bytes) {
    SaveFault f = faults.count == faults.at         ? faults.fault
                  : faults.count == faults.crash_at ? SaveFault::Crash
                                                    : SaveFault::None;
    ++faults.count;
    faults.steps.push_back(std::string(step_name(s)) + " " + name + (to ? std::string(" ") + to : ""));
    faults.disk.step(s, name, to ? to : "", bytes, f);
    return f;
}

void arm(int at, SaveFault fault, int crash_at = -1) {
    faults.count = 0;
    faults.at = at;
    faults.crash_at = crash_at;
    faults.fault = fault;
    faults.steps.clear();
    faults.disk.load();
    set_save_hook(hook);
}

enum class Found { Old, New, Refused, Other };

std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(".")) files[e.path().filename().string()] = read_bytes(e.path());
    return files;
}

class SaveInterrupted : public testing::Test {
protected:
    void SetUp() override {
        qor_test::start_table();
        fill_empty_table(old_table);
        old_table[0] = record("First", 300, 5, 4);
        old_table[1] = record("Second", 120, 9, 5);
        old_table[2] = record("Third", -40, 2, 0);
        player = record("Newcomer", 150, 1, 1);
    }
    void TearDown() override {
        set_save_hook(nullptr);
        qor_test::stop();
    }

    // The state at the end of a match, in the current directory whose files
    // hold old_table.
    void before_save() {
        std::memcpy(REC, old_table, sizeof REC);
        PLAYER = player;
        NUMBER = 0;
    }

    // The next start in the current directory: the recovery, the checks and
    // the reading of the records; then nothing of a replacement may be left.
    Found restart() {
        set_save_hook(nullptr);
        std::memset(REC, 0, sizeof REC);
        EXPECT_TRUE(recover_records());
        for (const char* name : {QOR_SAV_NEW, QOR_SUM_NEW, QOR_COMMIT}) EXPECT_FALSE(fs::exists(name)) << name;
        Ending e = run_to_end([] {
            Protect();
            InputF();
        });
        ERROR = 0;
        if (e.ended) return Found::Refused;
        if (same_table(REC, old_table)) return Found::Old;
        if (same_table(REC, new_table)) return Found::New;
        return Found::Other;
    }

    PlayerRecord old_table[10], new_table[10];
    PlayerRecord player;
};

TEST_F(SaveInterrupted, EveryStepLeavesTheOldPairOrTheNew) {
    int steps = 0;
    std::vector<std::string> names;
    {
        GameDir dir;
        dir.fill(old_table);
        before_save();
        arm(-1, SaveFault::None);
        ASSERT_EQ(OutputF(), 1);
        std::memcpy(new_table, REC, sizeof REC);
        steps = faults.count;
        names = faults.steps;
        ASSERT_EQ(restart(), Found::New);
    }
    ASSERT_GT(steps, 0);
    // Once the first file of the old pair is replaced, the commit cannot be
    // taken back: a failure from there on is a failed save all the same, but
    // the pair it leaves is the new one, whole, and the next start completes it.
    const auto first_rename = std::find(names.begin(), names.end(), "rename qor.sav.new qor.sav");
    ASSERT_NE(first_rename, names.end());
    const int replaced_after = static_cast<int>(first_rename - names.begin());
    int tried = 0;
    for (int k = 0; k < steps; ++k) {
        for (SaveFault fault : {SaveFault::Fail, SaveFault::Crash}) {
            bool crash = fault == SaveFault::Crash;
            SCOPED_TRACE((crash ? "stopped at step " : "failed at step ") + std::to_string(k) + ": " +
                         names[static_cast<std::size_t>(k)]);
            GameDir dir;
            dir.fill(old_table);
            before_save();
            arm(k, fault);
            bool saved = false;
            if (crash) {
                EXPECT_THROW(OutputF(), SaveCrash);
            } else {
                saved = OutputF() == 1;
                // The game goes on with the table filed, saved or not.
                EXPECT_TRUE(same_table(REC, new_table));
            }
            PowerLoss power = faults.disk;
            auto left = snapshot();
            Found found = restart();
            ++tried;
            EXPECT_TRUE(found == Found::Old || found == Found::New);
            if (!crash) {
                EXPECT_FALSE(saved);
                EXPECT_EQ(found, k > replaced_after ? Found::New : Found::Old);
                // The program stopped while it takes back or completes what
                // the failure left, at each step of that.
                for (int m = k + 1;; ++m) {
                    SCOPED_TRACE("then stopped at step " + std::to_string(m));
                    GameDir again;
                    again.fill(old_table);
                    before_save();
                    arm(k, fault, m);
                    bool stopped = false;
                    try {
                        OutputF();
                    } catch (const SaveCrash&) {
                        stopped = true;
                    }
                    if (!stopped) break;
                    Found after = restart();
                    ++tried;
                    EXPECT_TRUE(after == Found::Old || after == Found::New);
                }
                continue;
            }

            {
                SCOPED_TRACE("and the power lost");
                GameDir lost;
                power.write_out();
                Found after_loss = restart();
                ++tried;
                EXPECT_TRUE(after_loss == Found::Old || after_loss == Found::New);
            }
            // The recovery of what the stop left, itself stopped at each of
            // its steps, then run again, settles as it would have at once.
            for (int j = 0;; ++j) {
                SCOPED_TRACE("the recovery stopped at its step " + std::to_string(j));
                GameDir again;
                for (const auto& [name, bytes] : left) write_bytes(name, bytes);
                arm(j, SaveFault::Crash);
                bool stopped = false;
                try {
                    recover_records();
                } catch (const SaveCrash&) {
                    stopped = true;
                }
                if (!stopped) break;
                EXPECT_EQ(restart(), found);
                ++tried;
            }
        }
    }
    std::cout << "[ interruption points tried: " << tried << " (" << steps
              << " steps in a save) ]\n";
}

std::vector<Wait> waits_seen;
bool note_wait_and_press_enter() {
    waits_seen.push_back(WAITING);
    plat::key_arrived(qor_test::ENTER);
    return true;
}

// A save that fails for real keeps the old pair whole, tells the player in a
// window that goes again, and says so in the trace; the table is filed all
// the same.
TEST_F(SaveInterrupted, AFailedSaveTellsThePlayerAndKeepsTheOldFiles) {
    GameDir dir;
    dir.fill(old_table);
    // A directory where the new records file is to go: no file can be made there.
    fs::create_directory(QOR_SAV_NEW);
    const std::string sav = read_bytes("qor.sav"), sum = read_bytes("qor.sum");
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    bar(0, 0, 639, 349);
    setcolor(14);
    for (int x = 0; x < 640; x += 7) line(x, 0, 639 - x, 349);
    std::vector<std::uint8_t> screen(imagesize(0, 0, 639, 349));
    getimage(0, 0, 639, 349, screen);

    before_save();
    waits_seen.clear();
    plat::set_feeder(note_wait_and_press_enter);
    qor_test::TraceFile trace;
    ASSERT_TRUE(trace.opened());
    EXPECT_EQ(OutputF(), 0);

    EXPECT_EQ(read_bytes("qor.sav"), sav);
    EXPECT_EQ(read_bytes("qor.sum"), sum);
    EXPECT_EQ(NUMBER, 1);
    EXPECT_TRUE(same(REC[1], player));
    EXPECT_EQ(waits_seen, std::vector<Wait>{Wait::SaveFailed});
    std::vector<std::uint8_t> after(screen.size());
    getimage(0, 0, 639, 349, after);
    EXPECT_EQ(after, screen);
    const std::vector<std::string> saves = trace.events("records");
    ASSERT_EQ(saves.size(), 1u);
    const qor_test::Json saved = qor_test::member(saves[0], "saved");
    EXPECT_EQ(saved.kind, qor_test::Json::Bool) << saves[0];
    EXPECT_FALSE(saved.b) << saves[0];
}

}  // namespace
