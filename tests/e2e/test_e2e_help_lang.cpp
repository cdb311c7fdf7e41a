// The help file in an English game: the window shows the text carried in the
// program, yet the Russian file is still read and checked at every start.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

// A missing or damaged Russian help file ends an English start as it ends a
// Russian one, before anything is drawn.
struct Damage {
    const char* name;
    bool remove;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class HelpFileInEnglish : public ::testing::TestWithParam<Damage> {};

TEST_P(HelpFileInEnglish, IsCheckedAsInRussian) {
    const fs::path dir = game_dir();
    if (GetParam().remove) {
        fs::remove(dir / "qortext.hlp");
    } else {
        std::string bytes = read(dir / "qortext.hlp");
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
        std::ofstream(dir / "qortext.hlp", std::ios::binary) << bytes;
    }
    script(dir, "s.txt", "shot never.png\nkey Enter\n");
    const Result en = qor(dir, {"--lang", "en", "--script", "s.txt"});
    EXPECT_NE(en.status, 0);
    EXPECT_NE(en.out.find("qortext.hlp"), std::string::npos) << en.out;
    EXPECT_FALSE(fs::exists(dir / "never.png"));
}

INSTANTIATE_TEST_SUITE_P(Start, HelpFileInEnglish,
                         ::testing::Values(Damage{"Missing", true}, Damage{"OneBitChanged", false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
