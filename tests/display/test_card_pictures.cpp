// cards.pic as the build makes it and the game loads it: the pictures of the
// art sources, in the file's order, through text mode and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "state/globals.h"
#include "cards_pic.h"
#include "display/cards.h"
#include "display/table.h"
#include "platform/graph.h"
#include "platform/textfile.h"
#include "tests/display/display_support.h"
#include "tools/cardgen/card_art.h"

namespace {

using display_test::Table;

cardart::Picture art(const cardart::PictureLayout& layout) {
    static cardart::Legend legend = [] {
        cardart::Legend l;
        std::string error;
        EXPECT_TRUE(cardart::read_legend(QOR_CARD_ART_DIR "/palette.txt", l, &error)) << error;
        return l;
    }();
    cardart::Picture pic;
    std::string error;
    EXPECT_TRUE(cardart::read_picture(std::string(QOR_CARD_ART_DIR "/") + layout.file, layout,
                                      legend, pic, &error))
        << error;
    return pic;
}

// The images LoadGraphics fills, in the order of the file.
std::vector<Image*> images_in_file_order() {
    return {&CARD, &CARD1, &SUIT[0], &SUIT[1], &SUIT[2], &SUIT[3], &POINT, &XCARD};
}

// Runs LoadGraphics with `dir` as the current directory.
void load_from(const std::string& dir) {
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    LoadGraphics();
    ASSERT_EQ(chdir(old), 0);
}

std::vector<std::uint8_t> read_text_mode(const char* path) {
    std::vector<std::uint8_t> data(20000);
    dos::TextFile* f = dos::fopen(path, "r");
    if (!f) return {};
    data.resize(dos::fread(data.data(), 1, data.size(), f));
    dos::fclose(f);
    return data;
}

TEST_F(Table, LoadedPicturesAreTheArtInFileOrder) {
    load_from(QOR_DIST_DIR);
    auto images = images_in_file_order();
    for (std::size_t i = 0; i < cardart::PICTURES.size(); ++i) {
        const auto& layout = cardart::PICTURES[i];
        SCOPED_TRACE(layout.name);
        const Image& img = *images[i];
        ASSERT_EQ(img.size(), imagesize(0, 0, layout.width - 1, layout.height - 1));
        EXPECT_EQ(img[0] | img[1] << 8, layout.width);
        EXPECT_EQ(img[2] | img[3] << 8, layout.height);
        cardart::Picture pic = art(layout);
        putimage(100, 100, img, COPY_PUT);
        int wrong = 0;
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x)
                wrong += getpixel(100 + x, 100 + y) != pic.at(x, y);
        EXPECT_EQ(wrong, 0);
    }
    // The overlay's buffer is taken too, for start-up to fill.
    EXPECT_EQ(RCARD.size(), imagesize(0, 0, 60, 64));
}

TEST_F(Table, FileHoldsThePicturesThroughTextMode) {
    std::vector<std::uint8_t> blocks;
    for (const auto& layout : cardart::PICTURES) {
        auto b = cardart::block_of(art(layout));
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    ASSERT_EQ(blocks.size(), 9424u);
    long tens = 0;
    for (std::uint8_t b : blocks) {
        EXPECT_NE(b, 13);
        EXPECT_NE(b, 26);
        tens += b == 10;
    }
    EXPECT_EQ(read_text_mode(QOR_DIST_DIR "/cards.pic"), blocks);

    dos::TextFile* f = dos::fopen(QOR_DIST_DIR "/cards.pic", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::filelength(f), CARDS_PIC_LENGTH);
    EXPECT_EQ(CARDS_PIC_LENGTH, 9424 + tens);
    dos::fclose(f);
}

// Bytes 10 in the pictures go to the disk as 13, 10 and come back as 10.
TEST_F(Table, PicturesWithBytesTenLoadUnchanged) {
    std::vector<cardart::Picture> pics;
    for (const auto& layout : cardart::PICTURES) pics.push_back(art(layout));
    // Bit 0 of pixels 8..15 of row 10 of the face, as 00001010.
    const std::uint8_t row[8] = {14, 14, 14, 14, 15, 14, 15, 14};
    for (int x = 0; x < 8; ++x) pics[0].px[static_cast<std::size_t>(10 * 61 + 8 + x)] = row[x];
    pics[3].px[static_cast<std::size_t>(5 * 37 + 4)] ^= 1;  // and one in a suit
    std::vector<std::vector<std::uint8_t>> blocks;
    long tens = 0;
    for (const auto& p : pics) {
        blocks.push_back(cardart::block_of(p));
        for (std::uint8_t b : blocks.back()) tens += b == 10;
    }
    ASSERT_GE(tens, 1);

    char dir[] = "/tmp/qor_cards_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string error;
    std::string path = std::string(dir) + "/cards.pic";
    EXPECT_EQ(cardart::write_pictures(path.c_str(), blocks, &error), 9424 + tens) << error;
    load_from(dir);
    auto images = images_in_file_order();
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(*images[i], blocks[i]) << cardart::PICTURES[i].name;
    std::remove(path.c_str());
    rmdir(dir);
}

// A picture whose plane byte would be 13 or 26 is refused with the place.
TEST_F(Table, UnstorableBytesAreFoundWithTheirPixels) {
    struct Case {
        int byte, row, first, plane;
        const char* where;
    };
    const Case cases[] = {
        {13, 2, 8, 0, "row 2, pixels 8..15, bit 0"},
        {26, 0, 0, 3, "row 0, pixels 0..7, bit 3"},
        {26, 1, 16, 2, "row 1, pixels 16..22, bit 2"},  // the last, short byte of a row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        cardart::Picture pic{"TEST", 23, 3, std::vector<std::uint8_t>(69, 0)};
        for (int k = 0; k < 8 && c.first + k < 23; ++k)
            if (c.byte & (0x80 >> k))
                pic.px[static_cast<std::size_t>(c.row * 23 + c.first + k)] =
                    static_cast<std::uint8_t>(1 << c.plane);
        std::string why = cardart::unstorable(pic, cardart::block_of(pic));
        EXPECT_NE(why.find("TEST: byte " + std::to_string(c.byte)), std::string::npos) << why;
        EXPECT_NE(why.find(c.where), std::string::npos) << why;
    }
    cardart::Picture clean{"TEST", 23, 3, std::vector<std::uint8_t>(69, 15)};
    EXPECT_EQ(cardart::unstorable(clean, cardart::block_of(clean)), "");
}

// A chosen card is the card ANDed with the overlay: its corners stay table,
// its black and red stay as they are, and all its white changes.
TEST_F(Table, OverlayMarksACardAndKeepsItsInk) {
    for (i16 suit = 0; suit < 4; ++suit) {
        SCOPED_TRACE(suit);
        setfillstyle(SOLID_FILL, TABLE_COLOUR);
        bar(0, 0, 100, 100);
        OutCard(10, 10, suit, 7);
        auto before = display_test::capture(10, 10, 61, 65);
        std::vector<int> was(61 * 65);
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 61; ++x)
                was[static_cast<std::size_t>(y * 61 + x)] = getpixel(10 + x, 10 + y);
        putimage(10, 10, RCARD, AND_PUT);
        int white_left = 0, ink_changed = 0;
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 61; ++x) {
                int old = was[static_cast<std::size_t>(y * 61 + x)], now = getpixel(10 + x, 10 + y);
                if (old == 15) white_left += now == 15;
                else ink_changed += now != old;
            }
        EXPECT_EQ(white_left, 0);
        EXPECT_EQ(ink_changed, 0);
        // Drawing the card again takes the mark off.
        OutCard(10, 10, suit, 7);
        EXPECT_EQ(display_test::capture(10, 10, 61, 65), before);
    }
}

}  // namespace
