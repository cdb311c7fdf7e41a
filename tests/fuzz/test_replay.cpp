// Replays the seed inputs (corpus/<target>/) and the saved findings
// (regress/<target>/) of every fuzz target through its entry function: a
// finding that comes back stops this program, as it stopped the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_entries.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*entry)(const std::uint8_t*, std::size_t);
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

const Target TARGETS[] = {{"sav", qor_fuzz::sav},
                          {"help", qor_fuzz::help},
                          {"pictures", qor_fuzz::pictures},
                          {"sums", qor_fuzz::sums},
                          {"script", qor_fuzz::script}};

// The files of one input folder, in name order.
std::vector<fs::path> inputs(const std::string& folder) {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(QOR_FUZZ_DIR) / folder;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

int replay(const Target& t, const std::string& folder) {
    int n = 0;
    for (const fs::path& p : inputs(folder + "/" + t.name)) {
        std::ifstream in(p, std::ios::binary);
        // An exact-size copy, so that a read past the input is a read past the heap block.
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        auto* copy = new std::uint8_t[bytes.size() ? bytes.size() : 1];
        std::copy(bytes.begin(), bytes.end(), copy);
        SCOPED_TRACE(p.string());
        t.entry(copy, bytes.size());
        delete[] copy;
        ++n;
    }
    return n;
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, SeedsAndFindingsPass) {
    EXPECT_GT(replay(GetParam(), "corpus"), 0) << "no seed inputs for " << GetParam().name;
    replay(GetParam(), "regress");
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzReplay, ::testing::ValuesIn(TARGETS),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
