// The game as it plays and looks today, held fast: the traces of plain and
// chaos self-play matches with fixed seeds, and a screenshot at every wait of
// recorded sessions (sign-in, deals, every window, the end of a match), each
// compared by its hash with the set in tests/reference/expected.txt. Work
// that must not change behaviour (a move of code, a new layer) keeps every
// hash. A change of a rule or of the look on purpose records the set anew:
//
//     QOR_REFERENCE_RECORD=1 build/tests/test_e2e --gtest_filter='Reference*'
//
// and the diff of expected.txt shows what changed.
#include <gtest/gtest.h>
#include <png.h>
#include <sodium.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

const fs::path REFERENCE = fs::path(QOR_SOURCE_DIR) / "tests/reference";

std::string hex_hash(const void* data, std::size_t size) {
    unsigned char h[16];
    crypto_generichash(h, sizeof h, static_cast<const unsigned char*>(data), size, nullptr, 0);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string s;
    for (unsigned char b : h) {
        s += HEX[b >> 4];
        s += HEX[b & 15];
    }
    return s;
}

// The pixels of a screenshot, not its bytes: the PNG encoder may differ.
std::string pixel_hash(const fs::path& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return "unreadable";
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return "unreadable";
    return std::to_string(image.width) + "x" + std::to_string(image.height) + ":" +
           hex_hash(pixels.data(), pixels.size());
}

std::map<std::string, std::string> expected() {
    std::map<std::string, std::string> m;
    std::ifstream in(REFERENCE / "expected.txt");
    std::string name, hash;
    while (in >> name >> hash) m[name] = hash;
    return m;
}

bool recording() { return std::getenv("QOR_REFERENCE_RECORD") != nullptr; }

// Compares what this run found with the set, or, when recording, writes it.
class Reference : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        if (!recording() || found_.empty()) return;
        auto all = expected();
        for (const auto& [k, v] : found_) all[k] = v;
        std::ofstream out(REFERENCE / "expected.txt", std::ios::trunc);
        for (const auto& [k, v] : all) out << k << ' ' << v << '\n';
    }
    void check(const std::string& name, const std::string& hash) {
        if (recording()) {
            found_[name] = hash;
            return;
        }
        const auto set = expected();
        const auto it = set.find(name);
        ASSERT_NE(it, set.end()) << name << " is not in the reference set; record it";
        EXPECT_EQ(hash, it->second) << name << " differs from the reference";
    }
    static inline std::map<std::string, std::string> found_;
};

struct SelfPlay {
    const char* name;
    int matches;
    int seed, bot_seed;
    bool chaos;
};

class ReferenceTraces : public Reference, public ::testing::WithParamInterface<SelfPlay> {};

TEST_P(ReferenceTraces, AreAsRecorded) {
    const SelfPlay& c = GetParam();
    fs::path dir = game_dir(std::string("_") + c.name);
    std::vector<std::string> args = {"--bot", std::to_string(c.matches), "--seed",
                                     std::to_string(c.seed), "--bot-seed",
                                     std::to_string(c.bot_seed), "--trace", "t.jsonl"};
    if (c.chaos) args.push_back("--bot-chaos");
    Result r = qor(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string trace = read(dir / "t.jsonl");
    check(std::string("trace.") + c.name, hex_hash(trace.data(), trace.size()));
}

INSTANTIATE_TEST_SUITE_P(
    SelfPlay, ReferenceTraces,
    ::testing::Values(SelfPlay{"plain1", 80, 1, 3, false}, SelfPlay{"plain2", 80, 2, 6, false},
                      SelfPlay{"plain3", 80, 7, 21, false}, SelfPlay{"plain4", 80, 42, 126, false},
                      SelfPlay{"chaos1", 60, 1, 5, true}, SelfPlay{"chaos2", 60, 3, 15, true},
                      SelfPlay{"chaos3", 60, 11, 55, true}, SelfPlay{"chaos4", 60, 42, 210, true}),
    [](const auto& p) { return std::string(p.param.name); });

class ReferenceScreens : public Reference, public ::testing::WithParamInterface<const char*> {};

// Each session is a recording of a chaos self-play match with a screenshot
// taken at every wait, before the input that ends it.
TEST_P(ReferenceScreens, AtEveryWaitAreAsRecorded) {
    const std::string session = GetParam();
    fs::path dir = game_dir("_" + session);
    fs::copy_file(REFERENCE / "sessions" / (session + ".txt"), dir / "s.txt");
    Result r = qor(dir, {"--script", "s.txt", "--trace", "t.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string trace = read(dir / "t.jsonl");
    check("session." + session + ".trace", hex_hash(trace.data(), trace.size()));
    int shots = 0;
    for (int n = 1;; ++n) {
        char file[16];
        std::snprintf(file, sizeof file, "%03d.png", n);
        if (!fs::exists(dir / file)) break;
        check("session." + session + "." + file, pixel_hash(dir / file));
        ++shots;
    }
    EXPECT_GT(shots, 100);
}

INSTANTIATE_TEST_SUITE_P(Sessions, ReferenceScreens,
                         ::testing::Values("chaos_1", "chaos_2", "chaos_3"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
