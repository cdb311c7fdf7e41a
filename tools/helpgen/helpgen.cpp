// Writes the help file qortext.hlp from its UTF-8 source: four heading lines,
// then the 67 lines of help text, in code page 866 through the text-mode
// stream (so every line ends in CR LF), and a header with its length on disk
// for the start-up check. Refuses a source the game would read wrongly.
//
// usage: helpgen SOURCE.txt OUT.hlp OUT_LENGTH.h
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/textfile.h"

namespace {

constexpr int HEADINGS = 4, LINES = 67;
// A heading is read 40 characters at a time, its line end among them; a text
// line 41 at a time: longer lines would be split by the game.
constexpr std::size_t MAX_HEADING = 39, MAX_LINE = 40;

int fail(const std::string& msg) {
    std::fprintf(stderr, "helpgen: %s\n", msg.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: helpgen SOURCE OUT.hlp OUT_LENGTH.h");
    std::ifstream in(argv[1]);
    if (!in) return fail(std::string("cannot read ") + argv[1]);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() != HEADINGS + LINES)
        return fail("the source must have 4 heading lines and 67 text lines, not " +
                    std::to_string(lines.size()) + " lines");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool ok = true;
        std::string bytes = cp866::from_utf8(lines[i], &ok);
        std::string where = std::string(argv[1]) + " line " + std::to_string(i + 1);
        if (!ok) return fail(where + ": a character without a code page 866 code");
        for (char c : bytes) {
            auto b = static_cast<unsigned char>(c);
            if (b < 32 || b > 239) return fail(where + ": a character outside 32..239");
        }
        std::size_t max = i < HEADINGS ? MAX_HEADING : MAX_LINE;
        if (bytes.size() > max)
            return fail(where + ": " + std::to_string(bytes.size()) + " characters, at most " +
                        std::to_string(max));
        out.push_back(bytes);
    }
    dos::TextFile* f = dos::fopen(argv[2], "w");
    if (!f) return fail(std::string("cannot write ") + argv[2]);
    for (const std::string& l : out) {
        for (char c : l) dos::fputc(static_cast<unsigned char>(c), f);
        dos::fputc('\n', f);
    }
    if (dos::fclose(f) != 0) return fail(std::string("cannot write ") + argv[2]);

    std::FILE* probe = std::fopen(argv[2], "rb");
    if (!probe) return fail(std::string("cannot read back ") + argv[2]);
    std::fseek(probe, 0, SEEK_END);
    long length = std::ftell(probe);
    std::fclose(probe);

    std::ostringstream h;
    h << "// Made by helpgen with qortext.hlp: its length on disk.\n#pragma once\n\n"
      << "inline constexpr long QORTEXT_HLP_LENGTH = " << length << ";\n";
    std::ofstream hdr(argv[3]);
    hdr << h.str();
    if (!hdr) return fail(std::string("cannot write ") + argv[3]);
    return 0;
}
