// What the program costs to run, where it can be counted rather than timed:
// the memory of a long self-play run stays what it was after a short one,
// and within its bound.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

// The peak memory of N self-play matches in a fresh game directory.
long self_play_peak(int matches, const std::string& tag) {
    fs::path dir = game_dir(tag);
    Result r = qor(dir, {"--bot", std::to_string(matches), "--seed", "1"}, 300);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.peak_kb;
}

TEST(Resources, SelfPlayMemoryStaysFlatAndWithinItsBound) {
    // The sanitizers hold freed memory back on purpose (their quarantine),
    // so their build grows by design.
    if (SANITIZED) GTEST_SKIP() << "the sanitizers keep freed memory";
    const long short_run = self_play_peak(200, "_short");
    const long long_run = self_play_peak(3000, "_long");
    ASSERT_GT(short_run, 0);
    // Fifteen times the matches: the peak within 1 MB of the short run's
    // (two runs of the same length differ by some hundred KB), which a leak
    // of a few hundred bytes a match would already pass.
    EXPECT_LE(long_run, short_run + 1024) << "200 matches: " << short_run << " KB, 3000: " << long_run << " KB";
    // The whole program headless, the password hash's working memory included.
    EXPECT_LT(long_run, 16 * 1024) << long_run << " KB";
}

}  // namespace
