/*
 * Turns the text sources of the card art into saved image blocks and stores them as one file. A
 * legend read first maps characters to palette indices; a picture read against it becomes a
 * row-by-row index array, which is drawn on the screen surface and captured as a block. Each block
 * can then be tested for bytes that text mode would not carry, before all of them are joined,
 * written and read back. The readers and the writer report failure through their return value and
 * put the reason in *error, which must not be null.
 */
#include "tools/cardgen/card_art.h"

#include <algorithm>
#include <fstream>

#include "platform/graph.h"
#include "platform/saved_block.h"
#include "platform/textfile.h"

namespace cardart {
namespace {

// The lines of a source file that carry data, with their line numbers.
struct Line {
    int number;
    std::string text;
};

bool data_lines(const std::string& path, std::vector<Line>& out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be opened";
        return false;
    }
    std::string text;
    // The number advances in the loop header, so skipped lines count too and messages give the
    // line an editor shows.
    for (int number = 1; std::getline(in, text); ++number) {
        // With CRLF line ends the '\r' would otherwise count as a pixel, making a row of 61 come
        // out as 62.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Only a truly empty line is blank: one made of spaces is data, since a space may be a
        // legend character.
        if (text.empty() || text[0] == ';') continue;
        out.push_back({number, text});
    }
    return true;
}

std::string where(const std::string& path, int line) {
    return path + " line " + std::to_string(line) + ": ";
}

}  // namespace

bool read_legend(const std::string& path, Legend& legend, std::string* error) {
    // The duplicate test below relies on every slot starting at -1.
    legend.fill(-1);
    std::vector<Line> lines;
    if (!data_lines(path, lines, error)) return false;
    for (const Line& l : lines) {
        // "c N ...": the character, a space, the index.
        std::size_t digits = 2;
        while (digits < l.text.size() && l.text[digits] >= '0' && l.text[digits] <= '9') ++digits;
        if (l.text.size() < 3 || l.text[1] != ' ' || digits == 2) {
            *error = where(path, l.number) + "expected a character, a space and an index";
            return false;
        }
        // For "a 12 skin" the scan stops at digits == 4, so substr(2, 2) gives "12" and the rest
        // is ignored.
        int index = std::stoi(l.text.substr(2, digits - 2));
        auto c = static_cast<unsigned char>(l.text[0]);
        if (index > 15) {
            *error = where(path, l.number) + "index " + std::to_string(index) + " is not 0..15";
            return false;
        }
        if (c == ';' || legend[c] != -1) {
            *error = where(path, l.number) + "character '" + l.text.substr(0, 1) +
                     "' cannot stand for a pixel";
            return false;
        }
        legend[c] = index;
    }
    return true;
}

bool read_picture(const std::string& path, const PictureLayout& layout, const Legend& legend,
                  Picture& out, std::string* error) {
    std::vector<Line> lines;
    if (!data_lines(path, lines, error)) return false;
    std::string size = std::to_string(layout.width) + " x " + std::to_string(layout.height);
    // Checked before `out` is touched; a wrong row width or an unknown character below leaves it
    // partly filled.
    if (static_cast<int>(lines.size()) != layout.height) {
        *error = path + ": " + std::to_string(lines.size()) + " rows, but " + layout.name +
                 " is " + size;
        return false;
    }
    out.name = layout.name;
    out.width = layout.width;
    out.height = layout.height;
    out.px.clear();
    for (const Line& l : lines) {
        // Width is counted in bytes, so a character of several bytes in UTF-8 would count as
        // several pixels.
        if (static_cast<int>(l.text.size()) != layout.width) {
            *error = where(path, l.number) + std::to_string(l.text.size()) +
                     " pixels, but " + layout.name + " is " + size;
            return false;
        }
        for (std::size_t x = 0; x < l.text.size(); ++x) {
            // Plain char may be signed; without the cast a byte above 127 could become a negative
            // index.
            int index = legend[static_cast<unsigned char>(l.text[x])];
            if (index < 0) {
                *error = where(path, l.number) + "column " + std::to_string(x + 1) +
                         ": character '" + l.text.substr(x, 1) + "' is not in the legend";
                return false;
            }
            out.px.push_back(static_cast<std::uint8_t>(index));
        }
    }
    return true;
}

// Needs graphics mode to be on already, and pic.px to hold width * height entries.
std::vector<std::uint8_t> block_of(const Picture& pic) {
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) putpixel(x, y, pic.at(x, y));
    // The corners are inclusive, hence the -1: a width of 61 spans x = 0..60.
    std::vector<std::uint8_t> block(imagesize(0, 0, pic.width - 1, pic.height - 1));
    getimage(0, 0, pic.width - 1, pic.height - 1, block);
    return block;
}

// Reports only the first offending byte, so a picture may need several rounds of changes.
std::string unstorable(const Picture& pic, std::span<const std::uint8_t> block) {
    auto row_bytes = static_cast<std::size_t>(plat::block_plane_row_bytes(
        static_cast<std::uint64_t>(pic.width)));
    for (std::size_t at = 0; at < block.size(); ++at) {
        if (block[at] != 13 && block[at] != 26) continue;
        std::string what = pic.name + ": byte " + std::to_string(block[at]) + " at offset " +
                           std::to_string(at);
        if (at < plat::BLOCK_HEADER_BYTES) return what + " of the header";
        std::size_t rest = at - plat::BLOCK_HEADER_BYTES;
        std::size_t line = rest / row_bytes;  // row * 4 + plane
        std::size_t first = rest % row_bytes * 8;
        // The last byte of a row may be partly padding: at width 37, first = 32 gives last = 36,
        // not 39.
        std::size_t last = std::min(first + 7, static_cast<std::size_t>(pic.width - 1));
        return what + " (row " + std::to_string(line / plat::BLOCK_PLANES) + ", pixels " +
               std::to_string(first) + ".." + std::to_string(last) + ", bit " +
               std::to_string(line % plat::BLOCK_PLANES) +
               " of their indices) cannot pass through a text-mode file; change one of "
               "those pixels";
    }
    return {};
}

long write_pictures(const char* name, const std::vector<std::vector<std::uint8_t>>& blocks,
                    std::string* error) {
    std::vector<std::uint8_t> all;
    // Nothing separates the blocks, so a reader has to know their order and sizes.
    for (const auto& b : blocks) all.insert(all.end(), b.begin(), b.end());

    dos::TextFile* f = dos::fopen(name, "w");
    if (!f) {
        *error = std::string(name) + ": cannot be written";
        return -1;
    }
    int failed = 0;
    for (std::uint8_t b : all) failed |= dos::fputc(b, f) < 0;
    // The stream is closed even after a failed byte, and a failing close counts as a failed write.
    if ((dos::fclose(f) != 0) | failed) {
        *error = std::string(name) + ": writing failed";
        return -1;
    }

    // Read back as the game reads it: one byte more than expected must not come.
    f = dos::fopen(name, "r");
    if (!f) {
        *error = std::string(name) + ": cannot be read back";
        return -1;
    }
    // Can exceed all.size(), because text mode stores each byte 10 as two: three such bytes add 3
    // to the length.
    long on_disk = dos::filelength(f);
    std::vector<std::uint8_t> back(all.size() + 1);
    std::size_t got = dos::fread(back.data(), 1, back.size(), f);
    dos::fclose(f);
    // Cut to what arrived, so the comparison catches a short or long read as well as a changed
    // byte.
    back.resize(got);
    if (back != all) {
        *error = std::string(name) + ": reads back as " + std::to_string(got) +
                 " bytes that differ from the " + std::to_string(all.size()) + " written";
        return -1;
    }
    return on_disk;
}

}  // namespace cardart
