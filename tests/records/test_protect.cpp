// The start-up checks: each failure is reported under the right name, the
// first one wins, and the program ends with a status that tells a failed
// start from a normal end.
#include "records/protect.h"

#include "tests/records/test_records_support.h"

namespace {

using namespace rec_test;

// The length stays the same, so a size test alone can't catch this damage. The name is relative to
// the current directory, and the file must be longer than at, since the index isn't checked.
void change_byte(const char* name, std::size_t at, int by) {
    std::string bytes = read_bytes(name);
    bytes[at] = static_cast<char>(bytes[at] + by);
    write_bytes(name, bytes);
}

// Reads the whole file and writes it back longer, leaving the old bytes as they were.
void append(const char* name, std::string_view more) {
    write_bytes(name, read_bytes(name) + std::string(more));
}

// Line n (1..5) of the sum file replaced by text (12 bytes with its CR LF).
void sum_line(int n, std::string_view text) {
    std::string bytes = read_bytes("qor.sum");
    bytes.replace(17 + 12 * static_cast<std::size_t>(n - 2), 12, text);
    write_bytes("qor.sum", bytes);
}

// One way to damage a whole set of files, and the file name the checks must then report.
struct ProtectCase {
    const char* what;
    std::function<void()> damage;
    const char* reported;  // nullptr: the checks pass
};

TEST(Protect, ReportsTheFirstFileThatFails) {
    PlayerRecord table[10];
    fill_empty_table(table);
    table[0] = record("Someone", 120, 3, 2);
    const ProtectCase cases[] = {
        {"all files whole", [] {}, nullptr},
        {"qor.sum missing", [] { fs::remove("qor.sum"); }, "qor.sum"},
        {"qor.sum with one more blank line (67 bytes)", [] { append("qor.sum", "\r\n"); },
         "qor.sum"},
        {"qor.sum one byte short", [] { write_bytes("qor.sum", read_bytes("qor.sum").substr(1)); },
         "qor.sum"},
        {"cards.pic missing", [] { fs::remove("cards.pic"); }, "cards.pic"},
        {"cards.pic one byte longer", [] { append("cards.pic", "x"); }, "cards.pic"},
        {"cards.pic one byte changed", [] { change_byte("cards.pic", 500, 1); }, "cards.pic"},
        {"line 2 not a number", [] { sum_line(2, "   abcdefg\r\n"); }, "cards.pic"},
        {"qortext.hlp missing", [] { fs::remove("qortext.hlp"); }, "qortext.hlp"},
        {"qortext.hlp one byte longer", [] { append("qortext.hlp", "x"); }, "qortext.hlp"},
        {"qortext.hlp one byte changed", [] { change_byte("qortext.hlp", 7, -1); },
         "qortext.hlp"},
        {"line 4 changed: it is not checked", [] { sum_line(4, "  12345678\r\n"); }, nullptr},
        {"qor.sav missing", [] { fs::remove("qor.sav"); }, "qor.sav"},
        {"qor.sav one byte changed by +1", [] { change_byte("qor.sav", 40, 1); }, "qor.sav"},
        {"qor.sav with extra CR bytes: its length is not tested",
         [] {
             std::string sav = read_bytes("qor.sav");
             // With the CR appended below, three bytes are added and the checks must still pass,
             // so neither the length nor the sum may depend on them.
             sav.insert(250, "\r\r");
             write_bytes("qor.sav", sav + "\r");
         },
         nullptr},
        {"qor.sav rewritten, its sum not renewed",
         [] {
             // The new file is well formed in itself; only the sum kept in qor.sum, still that of
             // the 120 table, gives it away.
             PlayerRecord other[10];
             fill_empty_table(other);
             other[0] = record("Someone", 150, 4, 3);
             write_bytes("qor.sav", disk_bytes(sav_text(other)));
         },
         "qor.sav"},
        {"cards.pic and qor.sav both damaged",
         [] {
             // Either change alone is reported under its own file, so this case pins the order:
             // cards.pic before qor.sav.
             change_byte("cards.pic", 9, 1);
             change_byte("qor.sav", 9, 1);
         },
         "cards.pic"},
    };
    for (const ProtectCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own directory, filled before the damage, so no damage carries over to
        // the next.
        GameDir dir;
        dir.fill(table);
        c.damage();
        // ERROR is global and a failed check leaves it at 1, so it is cleared before each run.
        ERROR = 0;
        Ending e = run_to_end(Protect);
        if (!c.reported) {
            EXPECT_FALSE(e.ended);
            EXPECT_EQ(e.out, "");
            EXPECT_EQ(ERROR, 0);
        } else {
            EXPECT_TRUE(e.ended);
            EXPECT_NE(e.status, 0);
            EXPECT_EQ(e.out, report(c.reported));
            EXPECT_EQ(ERROR, 1);
        }
        // The checks leave no file open, whether they pass or not.
        EXPECT_EQ(dos::fcloseall(), 0);
    }
    // The last case ends with ERROR at 1, which later tests in the same process would otherwise
    // inherit.
    ERROR = 0;
}

}  // namespace
