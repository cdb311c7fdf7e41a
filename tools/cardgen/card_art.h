// The card pictures as they are authored: text files of data/cards/, one
// character per pixel, turned into the saved blocks of cards.pic. Shared by
// the cardgen tool and the tests that check what the game loads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cardart {

struct PictureLayout {
    const char* name;  // the game's name for it
    const char* file;  // its source in the art directory
    int width, height;
};

// The pictures of cards.pic, in the order of the file.
inline constexpr std::array<PictureLayout, 8> PICTURES = {{
    {"CARD", "face.txt", 61, 65},
    {"CARD1", "back.txt", 61, 65},
    {"SUIT 0", "spades.txt", 37, 37},
    {"SUIT 1", "clubs.txt", 37, 37},
    {"SUIT 2", "hearts.txt", 37, 37},
    {"SUIT 3", "diamonds.txt", 37, 37},
    {"POINT", "marker.txt", 31, 11},
    {"XCARD", "chosen.txt", 61, 65},
}};

// The character table of the sources: legend[c] is the palette index that
// character c stands for, -1 for a character that is no pixel.
using Legend = std::array<int, 256>;

// One picture as palette indices, row by row.
struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> px;
    int at(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
};

// The source format: lines starting with ';' are comments, blank lines are
// skipped. The legend has one entry a line: the character, then its index
// 0..15, then any words. The picture files have exactly `height` rows of
// exactly `width` legend characters. On failure the reason, with the file and
// line, goes to *error.
bool read_legend(const std::string& path, Legend& legend, std::string* error);
bool read_picture(const std::string& path, const PictureLayout& layout, const Legend& legend,
                  Picture& out, std::string* error);

// The saved block of the picture as getimage makes it: the picture is drawn
// with its top left corner at (0, 0) of the screen surface (which it
// overwrites) and captured from there.
std::vector<std::uint8_t> block_of(const Picture& pic);

// Text mode drops every byte 13 on reading and stops at a byte 26, so no byte
// of cards.pic may be either. Empty when the block is fit to store; otherwise
// names the picture, the byte and the pixels that make it.
std::string unstorable(const Picture& pic, std::span<const std::uint8_t> block);

// Writes the blocks one after another through a text-mode stream to `name`,
// reads the file back the same way and checks that it gives the same bytes.
// Returns the file's length on disk, or -1 with the reason in *error.
long write_pictures(const char* name, const std::vector<std::vector<std::uint8_t>>& blocks,
                    std::string* error);

}  // namespace cardart
