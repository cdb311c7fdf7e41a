// Files as a careless or hostile user hands them over: outputs that point at
// the game's own files, inputs without end, outputs that cannot be written,
// leftovers of a save that names another pair, a directory where files can
// be made but not replaced. Each ends with a message and a failure status,
// never with lost records or an abort.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "recfiles/distributed.h"
#include "recfiles/sav_format.h"
#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;


// The sanitizers reserve terabytes of address space for their shadow, so
// there the limit cannot be set; the checks run all the same.
#if defined(__SANITIZE_ADDRESS__)
const std::string LIMIT = "";
#else
const std::string LIMIT = "ulimit -v 204800; ";
#endif

// The program headless under an address-space limit of 200 MB.
Result limited(const fs::path& dir, const std::string& args) {
    return run({"/bin/sh", "-c", LIMIT + "exec '" + std::string(QOR_PROGRAM) + "' --headless " + args},
               dir);
}

TEST(HostileFiles, NoOutputMayTakeThePlaceOfAGameFile) {
    fs::path dir = game_dir();
    put_returning_player(dir, "Mila", "secret");
    fs::create_directory(dir / "sub");
    fs::create_symlink("qor.sav", dir / "to_sav");
    fs::create_symlink("qor.sav.new", dir / "dangling");
    fs::create_hard_link(dir / "qor.sum", dir / "hard");
    const RecordFiles before = records_in(dir);
    const std::string abs = dir.string();
    const char* cases[] = {
        "--trace qor.sav",          "--record qor.sum",         "--tones cards.pic",
        "--trace qortext.hlp",      "--trace sub/../qor.sav",   "--record to_sav",
        "--trace dangling",         "--tones hard",             "--trace qor.commit",
        "--record qor.sum.new",     "--trace qor.lock",
    };
    for (const char* c : cases) {
        Result r = limited(dir, std::string("--bot 1 ") + c);
        EXPECT_EQ(r.status, 2) << c << ": " << r.err;
        EXPECT_NE(r.err.find("так был бы перезаписан один из файлов самой игры"), std::string::npos)
            << c << ": " << r.err;
    }
    Result r = limited(dir, "--bot 1 --trace '" + abs + "/qor.sav'");
    EXPECT_EQ(r.status, 2) << r.err;
    script(dir, "shot.txt", "shot ../" + dir.filename().string() + "/qor.sav\n");
    r = limited(dir, "--script shot.txt");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("снимок перезаписал бы файл игры"), std::string::npos) << r.err;
    EXPECT_EQ(records_in(dir), before);
    EXPECT_FALSE(fs::exists(dir / "qor.sav.new"));

    // Other paths, relative or absolute, stay allowed.
    fs::path elsewhere = scratch("_out");
    r = limited(dir, "--bot 1 --trace '" + (elsewhere / "t.jsonl").string() + "' --tones t.tones");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(elsewhere / "t.jsonl") && fs::exists(dir / "t.tones"));
}

TEST(HostileFiles, InputsWithoutEndAreRefusedWithAMessage) {
    fs::path dir = game_dir();
    fs::path big = dir / "big.txt";
    { std::ofstream(big) << ""; }
    fs::resize_file(big, 4ull << 30);  // sparse: 4 GB that take no disk
    fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* args;
        int status;
        const char* says;
    } scripts[] = {
        {"--script /dev/zero", 2, "не обычный файл"},
        {"--script big.txt", 2, "больше 16777216 байт"},
        {"--script .", 2, "это каталог"},
        {"--script fifo", 3, "сценарий ввода кончился"},  // a pipe nobody writes: empty
    };
    for (const Case& c : scripts) {
        Result r = limited(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
    // A pipe that never ends is cut at the same limit.
    Result r = run({"/bin/sh", "-c",
                    LIMIT + "head -c 30000000 /dev/zero | '" + std::string(QOR_PROGRAM) +
                        "' --headless --script /dev/stdin"},
                   dir);
    EXPECT_EQ(r.status, 2) << r.err;

    // A data file that is a device, a pipe or gigabytes long is that file's error.
    struct Data {
        const char* name;
        const char* kind;
    } data[] = {{"qor.sav", "zero"}, {"cards.pic", "fifo"}, {"qor.sum", "sparse"},
                {"qortext.hlp", "zero"}};
    for (const Data& d : data) {
        SCOPED_TRACE(std::string(d.name) + " as " + d.kind);
        fs::path g = game_dir(std::string("_") + d.kind + "_" + d.name);
        fs::remove(g / d.name);
        if (std::strcmp(d.kind, "zero") == 0) fs::create_symlink("/dev/zero", g / d.name);
        else if (std::strcmp(d.kind, "fifo") == 0) ASSERT_EQ(::mkfifo((g / d.name).c_str(), 0600), 0);
        else {
            { std::ofstream(g / d.name) << ""; }
            fs::resize_file(g / d.name, 4ull << 30);
        }
        Result e = limited(g, "--bot 1");
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_NE(e.out.find(file_error(d.name)), std::string::npos) << e.out;
        EXPECT_NE(e.err.find(std::string("не удалось открыть '") + d.name + "'"), std::string::npos) << e.err;
    }
}

TEST(HostileFiles, AnOutputThatCannotBeWrittenFailsTheRun) {
    fs::path dir = game_dir();
    for (const char* option : {"--trace", "--record", "--tones"}) {
        Result r = qor(dir, {"--bot", "1", option, "/dev/full"});
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_NE(r.err.find("'/dev/full': No space left on device"), std::string::npos)
            << option << ": " << r.err;
    }
}

// What a save may leave beside the pair is installed only when the marker
// names exactly those files and they pass the start-up checks.
TEST(HostileFiles, LeftoversOfASaveAreInstalledOnlyWhenTheyAreTheCommittedPair) {
    fs::path src = game_dir("_src");
    PlayerRecord table[10];
    fill_empty_table(table);
    std::memcpy(table[0].name, "Played              ", 20);
    table[0].rating = 77;
    table[0].games = 4;
    put_records(src, table);
    const RecordFiles played = records_in(src);
    const RecordFiles distributed = {read(fs::path(QOR_DIST_DIR) / "qor.sav"),
                               read(fs::path(QOR_DIST_DIR) / "qor.sum")};

    // A save of `next` committed by the program itself and cut short at its
    // renames: the marker the program wrote is taken from a real run.
    fs::path real = game_dir("_real");
    Result k = run({QOR_TEST_PROGRAM, "--headless", "--bot", "1"}, real, {"QOR_TEST_SAVE_KILL=15"});
    ASSERT_EQ(k.status, 128 + 9) << k.err;
    ASSERT_TRUE(fs::exists(real / "qor.commit"));
    const std::string marker = read(real / "qor.commit");
    const RecordFiles next = {read(real / "qor.sav.new"), read(real / "qor.sum.new")};

    struct Case {
        const char* what;
        std::string marker;
        RecordFiles news;
        bool installed;
    } cases[] = {
        {"an empty marker of an older program", "", distributed, false},
        {"a marker of another pair", marker, distributed, false},
        {"the committed pair itself", marker, next, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = game_dir(std::string("_") + std::to_string(&c - cases));
        put_records(dir, table);
        script(dir, "qor.commit", c.marker);
        script(dir, "qor.sav.new", c.news.sav);
        script(dir, "qor.sum.new", c.news.sum);
        script(dir, "none.txt", "");
        Result r = qor(dir, {"--script", "none.txt"});
        EXPECT_EQ(r.status, 3) << r.out << r.err;
        EXPECT_EQ(records_in(dir), c.installed ? next : played);
        for (const char* f : {"qor.sav.new", "qor.sum.new", "qor.commit"}) EXPECT_FALSE(fs::exists(dir / f)) << f;
    }
}

// A shared directory (sticky, writable by all) whose records belong to
// another user: new files can be made there, the old ones not replaced.
TEST(HostileFiles, ARenameThatFailsIsAFailedSaveAndLeavesNothingBehind) {
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv";
    fs::path dir = game_dir();
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
    for (const char* f : {"cards.pic", "qortext.hlp", "qor.sav", "qor.sum"})
        fs::permissions(dir / f, fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::group_read | fs::perms::others_read);
    const RecordFiles before = records_in(dir);
    fs::path out = scratch("_out");
    fs::permissions(out, fs::perms::all);
    Result r = run({"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                    QOR_PROGRAM, "--headless", "--bot", "1", "--trace", (out / "t.jsonl").string()},
                   dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("неудачных сохранений: 1"), std::string::npos) << r.err;
    const auto rec = events(lines(out / "t.jsonl"), "records");
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_NE(rec[0].find("\"saved\":false}"), std::string::npos) << rec[0];
    EXPECT_NE(r.err.find("SaveFailed"), std::string::npos) << "the player was not told: " << r.err;
    EXPECT_EQ(records_in(dir), before);
    for (const char* f : {"qor.sav.new", "qor.sum.new", "qor.commit"}) EXPECT_FALSE(fs::exists(dir / f)) << f;
}

}  // namespace
