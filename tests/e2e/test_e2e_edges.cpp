// The program against bad input at its edges: damaged, missing or empty data
// files at start-up, a records file that passes its sum but holds garbage,
// input scripts of nonsense. Each gets its message and a failing status, or
// is read safely; nothing is written outside the game directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "recfiles/sav_format.h"
#include "recfiles/sums.h"
#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string disk_form(const std::string& text) {
    std::string d;
    for (char c : text) {
        if (c == '\n') d += '\r';
        d += c;
    }
    return d;
}

// Puts `sav` in place of the records file and makes the sum file agree with
// it, so that only the reader stands between the bytes and the game.
void records_with_sum(const fs::path& dir, const std::string& sav) {
    write(dir / "qor.sav", sav);
    long sums[4];
    ASSERT_TRUE(read_sum_file((dir / "qor.sum").c_str(), sums));
    sums[SUM_SAV] = keyed_sum_of({reinterpret_cast<const std::uint8_t*>(sav.data()), sav.size()});
    const std::string text = sum_file_text(sums);
    ASSERT_FALSE(text.empty());
    write(dir / "qor.sum", disk_form(text));
}

struct StartCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* reported;  // the file the message names
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartFiles : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartFiles, AreRefusedWithTheirMessageAndNothingMore) {
    const StartCase& c = GetParam();
    fs::path dir = game_dir();
    c.damage(dir);
    script(dir, "s.txt", "shot never.png\nkey Enter\n");
    Result r = qor(dir, {"--script", "s.txt", "--trace", "t.jsonl"}, 30);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "\nMOUSE OK\n" + file_error(c.reported));
    EXPECT_TRUE(lines(dir / "t.jsonl").empty());
    EXPECT_FALSE(fs::exists(dir / "never.png"));
}

const std::string TWENTY_LINES = [] {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "a line of text\r\n";
    return s;
}();

INSTANTIATE_TEST_SUITE_P(
    Start, StartFiles,
    ::testing::Values(
        StartCase{"MissingCards", [](const fs::path& d) { fs::remove(d / "cards.pic"); }, "cards.pic"},
        StartCase{"MissingHelp", [](const fs::path& d) { fs::remove(d / "qortext.hlp"); }, "qortext.hlp"},
        StartCase{"EmptyCards", [](const fs::path& d) { write(d / "cards.pic", ""); }, "cards.pic"},
        StartCase{"EmptyHelp", [](const fs::path& d) { write(d / "qortext.hlp", ""); }, "qortext.hlp"},
        StartCase{"EmptyRecords", [](const fs::path& d) { write(d / "qor.sav", ""); }, "qor.sav"},
        StartCase{"EmptySums", [](const fs::path& d) { write(d / "qor.sum", ""); }, "qor.sum"},
        // A sum that cannot be read fails the file it guards, the first one.
        StartCase{"SumsOfLettersAtTheRightLength",
                  [](const fs::path& d) { write(d / "qor.sum", std::string(65, 'x')); }, "cards.pic"},
        StartCase{"SumsLongerThanAllowed",
                  [](const fs::path& d) { write(d / "qor.sum", read(d / "qor.sum") + "\r\n"); }, "qor.sum"},
        StartCase{"RecordsADirectory",
                  [](const fs::path& d) {
                      fs::remove(d / "qor.sav");
                      fs::create_directory(d / "qor.sav");
                  },
                  "qor.sav"},
        StartCase{"SumsADirectory",
                  [](const fs::path& d) {
                      fs::remove(d / "qor.sum");
                      fs::create_directory(d / "qor.sum");
                  },
                  "qor.sum"},
        StartCase{"CardsLongerThanMade",
                  [](const fs::path& d) { write(d / "cards.pic", read(d / "cards.pic") + "xx"); },
                  "cards.pic"},
        StartCase{"HelpOfOtherText", [](const fs::path& d) { write(d / "qortext.hlp", TWENTY_LINES); },
                  "qortext.hlp"},
        // Bytes of the right length that pass their sum but break the layout.
        StartCase{"RecordsOfZerosThatPassTheirSum",
                  [](const fs::path& d) { records_with_sum(d, std::string(474, '\0')); }, "qor.sav"},
        StartCase{"RecordsOfTextThatPassTheirSum",
                  [](const fs::path& d) { records_with_sum(d, std::string(474, 'Q')); }, "qor.sav"},
        StartCase{"RecordsWithAHugeNumberThatPassTheirSum",
                  [](const fs::path& d) {
                      std::string s = read(d / "qor.sav");
                      records_with_sum(d, s.substr(0, 300) + " 99999999999999999999" + s.substr(300));
                  },
                  "qor.sav"}),
    [](const auto& p) { return std::string(p.param.name); });

// A records file whose layout holds but whose contents are garbage: names of
// every byte, passwords of pseudo-graphics, numbers at the ends of 16 bits.
// The game shows it on the sign-in screen and leaves cleanly.
TEST(GarbageRecords, ThatPassTheirSumAndLayoutAreShownSafely) {
    fs::path dir = game_dir();
    PlayerRecord table[10];
    for (int p = 0; p < 10; ++p) {
        for (int j = 0; j < 20; ++j) table[p].name[j] = static_cast<char>(32 + (p * 20 + j) * 37 % 224);
        table[p].name[20] = 0;
        for (int j = 0; j < 10; ++j) table[p].password[j] = static_cast<char>(176 + (p + j) % 48);
        table[p].password[10] = 0;
        table[p].rating = static_cast<i16>(p % 2 ? 32767 : -32768);
        table[p].games = static_cast<i16>(p % 3 ? -1 : 32767);
        table[p].wins = static_cast<i16>(p % 2 ? -32768 : 32767);
    }
    records_with_sum(dir, disk_form(sav_text(table)));
    // The title, the sign-in screen (a picture of it), a wrong password for
    // the first place, then out through the exit query.
    script(dir, "s.txt",
           "key Enter\nshot signin.png\nkey Down\nkey Enter\ntext nope\nkey Enter\nkey Esc\nkey y\n");
    Result r = qor(dir, {"--script", "s.txt", "--trace", "t.jsonl"}, 60);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "signin.png"));
    EXPECT_TRUE(events(lines(dir / "t.jsonl"), "signin").empty()) << "the wrong password let someone in";
}

struct ScriptCase {
    const char* name;
    std::string text;
    int line;  // the line the message names
};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class NonsenseScripts : public ::testing::TestWithParam<ScriptCase> {};

// A script that cannot be read: one short line on standard error naming the
// line, with no control bytes to act on the terminal; status 2; and nothing
// played: the trace, if opened, stays empty.
TEST_P(NonsenseScripts, AreRefusedInOneLineBeforeTheGameStarts) {
    const ScriptCase& c = GetParam();
    fs::path dir = game_dir();
    script(dir, "s.txt", c.text);
    Result r = qor(dir, {"--script", "s.txt", "--trace", "t.jsonl"}, 30);
    EXPECT_EQ(r.status, 2);
    const std::string head = "qor: сценарий s.txt, строка " + std::to_string(c.line) + ": ";
    EXPECT_EQ(r.err.rfind(head, 0), 0u) << r.err.substr(0, 200);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
    EXPECT_LT(r.err.size(), 200u) << "the message quotes no more than a short piece";
    for (std::size_t i = 0; i + 1 < r.err.size(); ++i)
        EXPECT_GE(static_cast<unsigned char>(r.err[i]), 32u) << "byte " << i << " of " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(lines(dir / "t.jsonl").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Script, NonsenseScripts,
    ::testing::Values(
        ScriptCase{"BinaryBytes", std::string("key Enter\n\x01\x02\xfe\xff\x80\n", 17), 2},
        ScriptCase{"AZeroByteInACommand", std::string("key\0Enter\n", 10), 1},
        ScriptCase{"InvalidUtf8InText", "text \xc3\n", 1},
        ScriptCase{"AVeryLongKeyName", "key " + std::string(1 << 20, 'A') + "\n", 1},
        ScriptCase{"AVeryLongCommandWord", std::string(1 << 20, 'k') + "\n", 1},
        ScriptCase{"ZeroBytesInANumber", "wait 2" + std::string(300, '\0') + "\n", 1},
        ScriptCase{"NoUtf8AtAll", "key " + std::string(300, '\x80') + "\n", 1},
        ScriptCase{"AHugeWait", "wait 99999999999999999999999999\n", 1},
        ScriptCase{"AHugeRepeat", "key Enter x99999999999999999999\n", 1},
        ScriptCase{"AHugeCoordinate", "click 4294967296 1\n", 1},
        ScriptCase{"AHugeSeed", "seed 4294967296\n", 1},
        ScriptCase{"AnAltBeyondAByte", "alt 256\n", 1},
        ScriptCase{"ASignedNumber", "move -1 10\n", 1},
        ScriptCase{"SeedNotFirst", "key Enter\nseed 1\n", 2},
        ScriptCase{"ALateBadLine", std::string(5000, '\n') + "bogus\n", 5001}),
    [](const auto& p) { return std::string(p.param.name); });

// A long text of one line is typed safely: the fields take what fits.
TEST(LongScripts, AVeryLongTextLineIsTypedSafely) {
    fs::path dir = game_dir();
    script(dir, "s.txt",
           "key Enter\nkey Enter\ntext " + std::string(5000, 'n') + "\nkey Enter\ntext pw\nkey Enter\n"
           "key Enter\nkey F10\nkey y\n");
    Result r = qor(dir, {"--script", "s.txt"}, 60);
    // The text is taken one key per read; the name field keeps 20 and the
    // rest goes on to the screens after it, which may leave the script short.
    EXPECT_TRUE(r.status == 0 || r.status == 3) << r.err;
}

// Everything a run writes goes into the game directory (--dir): none into the
// directory it was started from or the home directory, whatever it is asked
// to write with relative names.
TEST(Confinement, ARunWritesOnlyIntoItsGameDirectory) {
    fs::path game = game_dir("_game"), cwd = scratch("_cwd"), home = scratch("_home");
    script(game, "s.txt", "seed 5\nkey Enter\nshot title.png\n");
    Result r = run({QOR_PROGRAM, "--headless", "--dir", game.string(), "--script", "s.txt", "--bot",
                    "1", "--trace", "t.jsonl", "--tones", "t.tones", "--record", "r.txt"},
                   cwd, {"HOME=" + home.string(), "XDG_DATA_HOME=", "TMPDIR=" + home.string()}, 120);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_empty(cwd)) << "a file appeared in the starting directory";
    EXPECT_TRUE(fs::is_empty(home)) << "a file appeared in the home directory";
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(game)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"cards.pic", "qor.lock", "qor.sav", "qor.sum",
                                               "qortext.hlp", "r.txt", "s.txt", "t.jsonl", "t.tones",
                                               "title.png"}));
}

}  // namespace
