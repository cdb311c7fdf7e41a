// The readers of the data files at their edges, written out by hand: help
// files with lines of any bytes, and picture files whose headers lie about
// their blocks. Whatever the file, the game reads it safely.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "display/cards.h"
#include "platform/graph.h"
#include "tests/support/game_fixture.h"
#include "ui/help.h"
#include "ui/windows.h"

namespace {

void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string bytes_of(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Help lines of bytes the help font has no letters for, of every length
// around the 40 kept, and with zero bytes inside.
TEST(HelpFile, BinaryLinesAreReadWithinTheirLengthAndShownOnEveryPage) {
    qor_test::GameDirectory dir;
    std::string file = "h1\r\nh2\r\nh3\r\nh4\r\n";
    std::string all;  // bytes 1..255 but for the line end, CR and Ctrl-Z
    for (int b = 1; b < 256; ++b)
        if (b != 10 && b != 13 && b != 26) all += static_cast<char>(b);
    for (std::size_t i = 0; i < 67; ++i) file += all.substr(i % 200, 35 + i % 12) + "\r\n";
    file[file.find("h4") + 6] = '\0';  // a zero after two bytes of the first line
    write("qortext.hlp", file);

    LoadText();
    for (int i = 0; i < 70; ++i) ASSERT_LE(std::strlen(TEXT[i]), 40u) << "line " << i;
    EXPECT_EQ(std::strlen(TEXT[0]), 2u) << "a zero byte ends the line it stands in";
    EXPECT_NE(TEXT[66][0], 0) << "the lines go on after the long ones";

    qor_test::start_table();
    qor_test::press({0x5100, 0x5100, 0x5100, 0x5100, 0x5100, 0x011B});  // every page, then Esc
    Help(0);
    EXPECT_EQ(qor_test::pending(), 0);
    qor_test::stop();
    std::memset(TEXT, 0, sizeof TEXT);
}

TEST(HelpFile, EmptyOrHeadingsOnlyLeavesEveryLineEmpty) {
    for (const std::string& file : {std::string(), std::string("h1\r\nh2\r\n"), std::string("\x1A" "a\r\n")}) {
        qor_test::GameDirectory dir;
        write("qortext.hlp", file);
        std::memset(TEXT, 'z', sizeof TEXT);
        LoadText();
        for (int i = 0; i < 67; ++i) EXPECT_EQ(TEXT[i][0], 0) << "line " << i;
    }
    std::memset(TEXT, 0, sizeof TEXT);
}

// cards.pic with the header of its first block (the card face) changed.
struct HeaderCase {
    const char* name;
    int width, height;  // what the header claims
    bool drawn;         // putimage draws it
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class LyingPictures : public ::testing::TestWithParam<HeaderCase> {
protected:
    void SetUp() override { qor_test::start_table(); }
    void TearDown() override { qor_test::stop(); }
};

TEST_P(LyingPictures, APutDrawsNoMoreThanTheBlockHolds) {
    const HeaderCase& c = GetParam();
    qor_test::GameDirectory dir;
    std::string pic = bytes_of("cards.pic");
    ASSERT_GT(pic.size(), 6u);
    pic[0] = static_cast<char>(c.width & 0xFF);
    pic[1] = static_cast<char>(c.width >> 8);
    pic[2] = static_cast<char>(c.height & 0xFF);
    pic[3] = static_cast<char>(c.height >> 8);
    write("cards.pic", pic);
    LoadGraphics();
    ASSERT_EQ(CARD.size(), imagesize(0, 0, 60, 64)) << "the buffer keeps its size";

    setfillstyle(1, 5);
    bar(0, 0, 639, 349);
    EXPECT_EQ(putimage(100, 100, CARD, COPY_PUT), c.drawn);
    // What was drawn lies inside the block's claimed size, never beyond it.
    int changed_right = -1, changed_bottom = -1;
    for (int y = 100; y < 350; ++y)
        for (int x = 100; x < 640; ++x)
            if (getpixel(x, y) != 5) {
                changed_right = std::max(changed_right, x);
                changed_bottom = std::max(changed_bottom, y);
            }
    if (!c.drawn) {
        EXPECT_EQ(changed_right, -1) << "a refused block drew something";
    } else {
        EXPECT_LE(changed_right, 100 + c.width - 1);
        EXPECT_LE(changed_bottom, 100 + c.height - 1);
    }
    // The rest of the file is read at its place whatever the first header says.
    EXPECT_TRUE(putimage(200, 200, SUIT[0], COPY_PUT));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, LyingPictures,
    ::testing::Values(HeaderCase{"AsMade", 61, 65, true},
                      HeaderCase{"WiderThanItsRows", 65, 65, false},
                      HeaderCase{"ThreeColumnsMoreFitTheRowPadding", 64, 65, true},
                      HeaderCase{"OneRowMore", 61, 66, false},
                      HeaderCase{"TheWholeScreen", 640, 350, false},
                      HeaderCase{"TheLargest", 65535, 65535, false},
                      HeaderCase{"NoWidth", 0, 65, false},
                      HeaderCase{"NoHeight", 61, 0, false},
                      HeaderCase{"Smaller", 10, 12, true}),
    [](const auto& p) { return std::string(p.param.name); });

// A file that ends early leaves the blocks it does not reach empty: their
// zero headers make putimage refuse them rather than draw garbage.
TEST(Pictures, AShortFileLeavesTheBlocksItLacksRefused) {
    qor_test::start_table();
    {
        qor_test::GameDirectory dir;
        write("cards.pic", bytes_of("cards.pic").substr(0, 3000));
        LoadGraphics();
    }
    EXPECT_TRUE(putimage(0, 0, CARD, COPY_PUT));
    EXPECT_FALSE(putimage(0, 0, POINT, COPY_PUT));
    EXPECT_FALSE(putimage(0, 0, XCARD, XOR_PUT));
    EXPECT_EQ(POINT.size(), imagesize(0, 0, 30, 10));
    qor_test::stop();
}

}  // namespace
