// The two tables of ten: a match against the expert is booked in qorx.sav and
// one against the classic computer in qor.sav, each leaving the other table
// as it was; a directory of an earlier version, without the expert's pair,
// plays and then has it; an expert pair that fails its checks is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

using namespace e2e;

namespace {

// The player's record as the sign-in of the trace found it.
std::string signin_of(const fs::path& dir) {
    const std::vector<std::string> s = events(lines(dir / "t.jsonl"), "signin");
    return s.empty() ? "" : s.front();
}

Result one_match(const fs::path& dir, const char* level) {
    return qor(dir, {"--bot", "1", "--seed", "4", "--bot-seed", "2", "--opponent", level, "--trace", "t.jsonl"});
}

struct TableCase {
    const char* level;
    const char* booked;  // the records file the match goes to
    const char* other;
};

TEST(ExpertTable, EachMatchIsBookedInTheTableOfItsComputerAlone) {
    const TableCase cases[] = {{"expert", "qorx.sav", "qor.sav"}, {"classic", "qor.sav", "qorx.sav"}};
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.level);
        fs::path dir = game_dir(std::string("_") + c.level);
        for (const char* f : {"qorx.sav", "qorx.sum"}) fs::copy_file(fs::path(QOR_DIST_DIR) / f, dir / f);
        const std::string booked = read(dir / c.booked), other = read(dir / c.other);
        Result r = one_match(dir, c.level);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(read(dir / c.booked), booked);
        EXPECT_EQ(read(dir / c.other), other);
        // The next start accepts both pairs; the player is known at the
        // level he played and new at the other.
        r = one_match(dir, c.level);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(signin_of(dir).find("\"new\":false"), std::string::npos) << signin_of(dir);
        EXPECT_NE(signin_of(dir).find("\"games\":1,"), std::string::npos) << signin_of(dir);
        const char* other_level = std::string(c.level) == "expert" ? "classic" : "expert";
        r = one_match(dir, other_level);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(signin_of(dir).find("\"new\":true"), std::string::npos) << signin_of(dir);
    }
}

TEST(ExpertTable, ADirectoryWithoutTheExpertsPairPlaysAndThenHasIt) {
    fs::path dir = game_dir("_old");
    ASSERT_FALSE(fs::exists(dir / "qorx.sav"));
    const RecordFiles before = records_in(dir);
    Result r = one_match(dir, "expert");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(records_in(dir) == before);
    ASSERT_TRUE(fs::exists(dir / "qorx.sav"));
    ASSERT_TRUE(fs::exists(dir / "qorx.sum"));
    r = one_match(dir, "expert");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(signin_of(dir).find("\"games\":1,"), std::string::npos) << signin_of(dir);
}

// A pair that is there but fails its checks is refused as qor.sav is, by name.
TEST(ExpertTable, ADamagedExpertPairIsRefusedByName) {
    struct Damage {
        const char* what;
        void (*make)(const fs::path&);
        const char* named;
    } cases[] = {
        {"a byte of qorx.sav changed",
         [](const fs::path& d) {
             std::string s = read(d / "qorx.sav");
             s[7] = static_cast<char>(s[7] + 1);
             std::ofstream(d / "qorx.sav", std::ios::binary | std::ios::trunc) << s;
         },
         "qorx.sav"},
        {"qorx.sum without qorx.sav", [](const fs::path& d) { fs::remove(d / "qorx.sav"); }, "qorx.sav"},
        {"qorx.sav without qorx.sum", [](const fs::path& d) { fs::remove(d / "qorx.sum"); }, "qorx.sum"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = game_dir("_damaged");
        for (const char* f : {"qorx.sav", "qorx.sum"}) fs::copy_file(fs::path(QOR_DIST_DIR) / f, dir / f);
        c.make(dir);
        Result r = one_match(dir, "classic");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(file_error(c.named)), std::string::npos) << r.out;
    }
}

}  // namespace
