// qor --arena from the command line: one JSON line, the same trace on any
// number of threads, checked by the trace checker, and nothing else written.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

// The JSON line up to the decision times, which differ from run to run.
std::string figures(const std::string& out) { return out.substr(0, out.find("\"decision_ms\"")); }

TEST(ArenaRun, PrintsOneLineAndWritesTheSameTraceOnAnyNumberOfThreads) {
    const fs::path dir = scratch();
    Result one = run({QOR_PROGRAM, "--arena", "6", "--player", "random", "--seed", "4", "--jobs", "1",
                      "--trace", "one.jsonl"},
                     dir);
    Result three = run({QOR_PROGRAM, "--arena", "6", "--player", "random", "--seed", "4", "--jobs", "3",
                        "--trace", "three.jsonl"},
                       dir);
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(one.out.find('\n'), one.out.size() - 1) << one.out;
    EXPECT_EQ(one.out.rfind("{\"matches\":6,\"player\":\"random\",\"opponent\":\"classic\",\"seed\":4,", 0), 0u)
        << one.out;
    EXPECT_NE(one.out.find("\"decision_ms\":{\"random\":{"), std::string::npos) << one.out;
    EXPECT_EQ(figures(one.out), figures(three.out));
    EXPECT_EQ(read(dir / "one.jsonl"), read(dir / "three.jsonl"));

    Result check = run({QOR_TRACECHECK, (dir / "one.jsonl").string()}, dir);
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("6 matches"), std::string::npos) << check.out;

    // No records, no settings, no lock: the two traces are all it wrote.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        ++files;
        EXPECT_TRUE(entry.path().extension() == ".jsonl") << entry.path();
    }
    EXPECT_EQ(files, 2);
    EXPECT_FALSE(fs::exists(dir.string() + "_config/qor"));
}

}  // namespace
