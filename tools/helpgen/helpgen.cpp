// Turns a help source (UTF-8: four heading lines, then the 67 lines of help
// text) into code page 866, refusing a source the game would read or show
// wrongly, and writes it in one of two forms:
//
//   helpgen SOURCE.txt OUT.hlp OUT_LENGTH.h
//     the help file qortext.hlp, through the text-mode stream (so every line
//     ends in CR LF), and a header with its length on disk for the start-up
//     check;
//   helpgen --table SOURCE.txt OUT.h NAME
//     a header with the text as constant tables, NAME_HEADINGS[4][41] and
//     NAME[67][41], for a help the program carries inside itself.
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

// The source's lines in code page 866, or an error message.
bool read_source(const char* path, std::vector<std::string>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = std::string("cannot read ") + path;
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() != HEADINGS + LINES) {
        error = "the source must have 4 heading lines and 67 text lines, not " +
                std::to_string(lines.size()) + " lines";
        return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool ok = true;
        std::string bytes = cp866::from_utf8(lines[i], &ok);
        std::string where = std::string(path) + " line " + std::to_string(i + 1);
        if (!ok) {
            error = where + ": a character without a code page 866 code";
            return false;
        }
        for (char c : bytes) {
            auto b = static_cast<unsigned char>(c);
            if (b < 32 || b > 239) {
                error = where + ": a character outside 32..239";
                return false;
            }
        }
        std::size_t max = i < HEADINGS ? MAX_HEADING : MAX_LINE;
        if (bytes.size() > max) {
            error = where + ": " + std::to_string(bytes.size()) + " characters, at most " +
                    std::to_string(max);
            return false;
        }
        out.push_back(bytes);
    }
    return true;
}

int write_file(const std::vector<std::string>& lines, const char* hlp, const char* length_h) {
    dos::TextFile* f = dos::fopen(hlp, "w");
    if (!f) return fail(std::string("cannot write ") + hlp);
    for (const std::string& l : lines) {
        for (char c : l) dos::fputc(static_cast<unsigned char>(c), f);
        dos::fputc('\n', f);
    }
    if (dos::fclose(f) != 0) return fail(std::string("cannot write ") + hlp);

    std::FILE* probe = std::fopen(hlp, "rb");
    if (!probe) return fail(std::string("cannot read back ") + hlp);
    std::fseek(probe, 0, SEEK_END);
    long length = std::ftell(probe);
    std::fclose(probe);

    std::ostringstream h;
    h << "// Made by helpgen with qortext.hlp: its length on disk.\n#pragma once\n\n"
      << "inline constexpr long QORTEXT_HLP_LENGTH = " << length << ";\n";
    std::ofstream hdr(length_h);
    hdr << h.str();
    if (!hdr) return fail(std::string("cannot write ") + length_h);
    return 0;
}

// A C string literal of code page 866 bytes: printable ASCII as it is, every
// other byte as a three-digit octal escape, which no following digit extends.
std::string literal(const std::string& bytes) {
    std::string s = "\"";
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\') {
            s += '\\';
            s += c;
        } else if (b >= 32 && b < 127) {
            s += c;
        } else {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\%03o", b);
            s += esc;
        }
    }
    return s + "\"";
}

int write_table(const std::vector<std::string>& lines, const char* source, const char* out,
                const std::string& name) {
    std::string base = source;
    base = base.substr(base.find_last_of('/') + 1);
    std::ostringstream h;
    h << "// Made by helpgen from " << base << ": the help text in code page 866.\n"
      << "#pragma once\n\n"
      << "inline constexpr char " << name << "_HEADINGS[" << HEADINGS << "][" << MAX_LINE + 1
      << "] = {\n";
    for (int i = 0; i < HEADINGS; ++i) h << "    " << literal(lines[i]) << ",\n";
    h << "};\n\ninline constexpr char " << name << "[" << LINES << "][" << MAX_LINE + 1
      << "] = {\n";
    for (int i = 0; i < LINES; ++i) h << "    " << literal(lines[HEADINGS + i]) << ",\n";
    h << "};\n";
    // Written beside and renamed, so that a build cut short leaves no half
    // header that looks made.
    const std::string tmp = std::string(out) + ".tmp";
    {
        std::ofstream hdr(tmp, std::ios::binary | std::ios::trunc);
        hdr << h.str();
        if (!hdr) return fail("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), out) != 0) return fail(std::string("cannot write ") + out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool table = argc == 5 && std::string(argv[1]) == "--table";
    if (!table && argc != 4)
        return fail("usage: helpgen SOURCE OUT.hlp OUT_LENGTH.h | helpgen --table SOURCE OUT.h NAME");
    const char* source = table ? argv[2] : argv[1];
    std::vector<std::string> lines;
    std::string error;
    if (!read_source(source, lines, error)) return fail(error);
    return table ? write_table(lines, source, argv[3], argv[4]) : write_file(lines, argv[2], argv[3]);
}
