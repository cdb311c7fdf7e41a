// The opponent's level as a run plays it: the expert takes the computer's
// seat, the deals of a seed stay those of the classic game (the expert draws
// on a generator of its own), and a run at either level is reproducible.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

using namespace e2e;

namespace {

// The trace of three self-play matches against `level`.
std::vector<std::string> play(const std::string& level, const std::string& tag) {
    fs::path dir = game_dir(tag);
    Result r = qor(dir, {"--bot", "3", "--seed", "9", "--bot-seed", "4", "--opponent", level, "--trace", "t.jsonl"});
    EXPECT_EQ(r.status, 0) << r.err;
    return lines(dir / "t.jsonl");
}

TEST(Levels, TheExpertPlaysTheComputersSeatOnTheSameDealsAndReproducibly) {
    const std::vector<std::string> classic = play("classic", "_classic");
    const std::vector<std::string> expert = play("expert", "_expert");
    ASSERT_FALSE(classic.empty());
    ASSERT_FALSE(expert.empty());
    EXPECT_EQ(play("expert", "_again"), expert) << "the same seed at the same level plays the same game";

    // The deals come alike at both levels: the shuffles of the run with
    // fewer deals begin those of the other, and the first hands are the same.
    const auto classic_packs = events(classic, "shuffle"), expert_packs = events(expert, "shuffle");
    const std::size_t common = std::min(classic_packs.size(), expert_packs.size());
    ASSERT_GT(common, 3u);
    EXPECT_TRUE(std::equal(classic_packs.begin(), classic_packs.begin() + common, expert_packs.begin()));
    EXPECT_EQ(events(classic, "give").front(), events(expert, "give").front());

    // And the computer plays otherwise: some lead or answer of its differs.
    const auto computers = [](const std::vector<std::string>& trace) {
        std::vector<std::string> v;
        for (const char* ev : {"lead", "answer"})
            for (const std::string& line : events(trace, ev))
                if (line.find("\"side\":\"computer\"") != std::string::npos) v.push_back(line);
        return v;
    };
    EXPECT_NE(computers(classic), computers(expert));
}

}  // namespace
