// cardgen ART_DIR CARDS_PIC HEADER
//
// Builds cards.pic from the card art sources in ART_DIR (palette.txt and one
// text file per picture), writes it to CARDS_PIC through a text-mode stream as
// the game reads it, and writes HEADER with the file's length on disk, which
// the start-up file check compares against. Both come from this one run, so
// they always agree. Any fault in the art fails the build with its reason.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "tools/cardgen/card_art.h"

namespace {

// What the game reads from the file through text mode.
constexpr unsigned FILE_BYTES = 9424;

int fail(const std::string& why) {
    std::fprintf(stderr, "cardgen: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: cardgen ART_DIR CARDS_PIC HEADER");
    const std::string dir = argv[1];

    std::string error;
    cardart::Legend legend;
    if (!cardart::read_legend(dir + "/palette.txt", legend, &error)) return fail(error);

    // The pictures are put on a scratch screen and captured with getimage,
    // so the blocks are exactly those the game's own getimage makes.
    initgraph(EGA, EGAHI);
    std::vector<std::vector<std::uint8_t>> blocks;
    unsigned total = 0;
    for (const cardart::PictureLayout& layout : cardart::PICTURES) {
        cardart::Picture pic;
        if (!cardart::read_picture(dir + "/" + layout.file, layout, legend, pic, &error))
            return fail(error);
        // Colour 7 shows bright green during play. And the title screen floods
        // the screen up to colour 8 while the overlay is on it, so a pixel of 8
        // there would survive into the highlight bar captured next.
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                int c = pic.at(x, y);
                if (c == 7 || (c == 8 && pic.name == "XCARD"))
                    return fail(dir + "/" + layout.file + ": " + pic.name + " has colour " +
                                std::to_string(c) + " at (" + std::to_string(x) + ", " +
                                std::to_string(y) + "), which it must not use");
            }
        blocks.push_back(cardart::block_of(pic));
        std::string bad = cardart::unstorable(pic, blocks.back());
        if (!bad.empty()) return fail(dir + "/" + layout.file + ": " + bad);
        total += static_cast<unsigned>(blocks.back().size());
    }
    closegraph();
    if (total != FILE_BYTES)
        return fail("the pictures take " + std::to_string(total) + " bytes, not " +
                    std::to_string(FILE_BYTES));

    long on_disk = cardart::write_pictures(argv[2], blocks, &error);
    if (on_disk < 0) return fail(error);

    std::ofstream header(argv[3], std::ios::trunc);
    header << "// Written by cardgen with cards.pic; do not edit.\n"
              "#pragma once\n\n"
              "// The length on disk of cards.pic (text mode stores each byte 10 as 13, 10).\n"
              "inline constexpr long CARDS_PIC_LENGTH = "
           << on_disk << ";\n";
    header.close();
    if (!header) return fail(std::string(argv[3]) + ": cannot be written");
    return 0;
}
