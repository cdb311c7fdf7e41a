// Writes the text of qor --help (as a header of one string constant) and the
// manual page qor.6 from the one source data/manual/qor.txt, so the two say
// the same. --help takes the synopsis, the summary of NAME, the section
// OPTIONS as it stands and the items of EXIT STATUS run into its closing
// paragraph; the manual page takes every section.
//
// usage: mangen SOURCE VERSION DATE OUT_USAGE.h OUT.6
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Item {
    std::string term, text;
    std::vector<std::string> lines;  // as written, for --help
};
struct Block {
    bool list = false;
    std::string text;         // a paragraph, its lines joined
    std::vector<Item> items;  // a list
};
struct Section {
    std::string name;
    std::vector<Block> blocks;
};

// --help's paragraphs are filled to this width, and its lines kept within 80.
constexpr std::size_t FILL = 76, MAX_LINE = 79;

std::string error;

bool fail(const std::string& where, const std::string& why) {
    error = where + ": " + why;
    return false;
}

std::size_t width(const std::string& s) {  // UTF-8 characters
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool heading(const std::string& line) {
    if (line.empty() || line[0] < 'A' || line[0] > 'Z') return false;
    for (char c : line)
        if ((c < 'A' || c > 'Z') && c != ' ') return false;
    return true;
}

void append(std::string* to, const std::string& words) {
    if (!to->empty()) *to += ' ';
    *to += words;
}

bool parse(std::istream& in, const std::string& name, std::vector<Section>* out) {
    std::string line;
    int number = 0;
    bool in_block = false;  // the last line belongs to the last block
    while (std::getline(in, line)) {
        ++number;
        const std::string where = name + " line " + std::to_string(number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        if (line.find('\t') != std::string::npos) return fail(where, "a tab (use spaces)");
        if (!line.empty() && line.back() == ' ') return fail(where, "spaces at the end");
        if (line.empty()) {
            in_block = false;
            continue;
        }
        if (heading(line)) {
            out->push_back(Section{line, {}});
            in_block = false;
            continue;
        }
        if (out->empty()) return fail(where, "text before the first section");
        std::vector<Block>& blocks = out->back().blocks;
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == 0) {
            if (!in_block || blocks.back().list) blocks.push_back(Block{});
            append(&blocks.back().text, line);
        } else if (indent == 2) {
            const std::size_t gap = line.find("  ", 2);
            if (gap == std::string::npos) return fail(where, "an item needs two spaces after its term");
            if (!in_block || !blocks.back().list) blocks.push_back(Block{true, {}, {}});
            Item item{line.substr(2, gap - 2), line.substr(line.find_first_not_of(' ', gap)), {line}};
            blocks.back().items.push_back(item);
        } else {
            if (!in_block || !blocks.back().list) return fail(where, "an indented line outside a list");
            Item& item = blocks.back().items.back();
            append(&item.text, line.substr(indent));
            item.lines.push_back(line);
        }
        in_block = true;
    }
    return true;
}

const Section* find(const std::vector<Section>& sections, const std::string& name) {
    for (const Section& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

// The one paragraph of a section that holds just one.
bool single_paragraph(const std::vector<Section>& sections, const char* name, std::string* text) {
    const Section* s = find(sections, name);
    if (!s || s->blocks.size() != 1 || s->blocks[0].list)
        return fail(name, "the section must hold one paragraph");
    *text = s->blocks[0].text;
    return true;
}

std::string fill(const std::string& text) {
    std::istringstream words(text);
    std::string word, line, out;
    while (words >> word) {
        if (!line.empty() && width(line) + 1 + width(word) > FILL) {
            out += line + "\n";
            line.clear();
        }
        append(&line, word);
    }
    return out + line + "\n";
}

bool usage_text(const std::vector<Section>& sections, std::string* out) {
    std::string synopsis, name;
    if (!single_paragraph(sections, "SYNOPSIS", &synopsis) || !single_paragraph(sections, "NAME", &name))
        return false;
    const std::size_t dash = name.find(" - ");
    if (dash == std::string::npos) return fail("NAME", "it must read 'qor - what it is'");
    std::string summary = name.substr(dash + 3) + ".";
    if (summary[0] >= 'a' && summary[0] <= 'z') summary[0] = static_cast<char>(summary[0] - 'a' + 'A');

    const Section* options = find(sections, "OPTIONS");
    const Section* status = find(sections, "EXIT STATUS");
    if (!options || options->blocks.empty()) return fail("OPTIONS", "the section is missing");
    if (!status || status->blocks.size() != 1 || !status->blocks[0].list)
        return fail("EXIT STATUS", "the section must be one list");
    std::string statuses;
    for (const Item& i : status->blocks[0].items) statuses += (statuses.empty() ? "" : "; ") + i.term + " " + i.text;

    *out = "Usage: " + synopsis + "\n" + summary + "\n";
    for (std::size_t b = 0; b < options->blocks.size(); ++b) {
        const Block& block = options->blocks[b];
        *out += "\n";
        if (!block.list) {
            // The exit statuses close the last paragraph.
            const bool last = b + 1 == options->blocks.size();
            *out += fill(block.text + (last ? " Exit status: " + statuses + "." : ""));
            continue;
        }
        for (const Item& i : block.items)
            for (const std::string& l : i.lines) {
                if (width(l) > MAX_LINE) return fail("OPTIONS", "a line longer than 79 characters: " + l);
                *out += l + "\n";
            }
        if (b + 1 == options->blocks.size()) *out += "\n" + fill("Exit status: " + statuses + ".");
    }
    return true;
}

// Text as roff reads it: a backslash printed as such, every hyphen a minus
// (the one character to type), and option names in bold.
std::string roff(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool word_start = i == 0 || text[i - 1] == ' ' || text[i - 1] == '(';
        if (word_start && text.compare(i, 2, "--") == 0) {
            out += "\\fB";
            while (i < text.size() && (text[i] == '-' || (text[i] >= 'a' && text[i] <= 'z'))) {
                out += text[i] == '-' ? "\\-" : std::string(1, text[i]);
                ++i;
            }
            out += "\\fR";
            --i;
        } else if (text[i] == '\\') {
            out += "\\e";
        } else if (text[i] == '-') {
            out += "\\-";
        } else {
            out += text[i];
        }
    }
    return out;
}

// A paragraph with each sentence on a line of its own, as roff wants to
// space sentences; a line that would start with a control character is
// guarded.
std::string roff_lines(const std::string& text) {
    std::string out, line;
    const std::string r = roff(text);
    for (std::size_t i = 0; i < r.size(); ++i) {
        line += r[i];
        const bool end = (r[i] == '.' || r[i] == '?' || r[i] == '!') && i + 2 < r.size() && r[i + 1] == ' ' &&
                         r[i + 2] >= 'A' && r[i + 2] <= 'Z';
        if (end || i + 1 == r.size()) {
            if (line[0] == '.' || line[0] == '\'') line = "\\&" + line;
            out += line + "\n";
            line.clear();
            if (end) ++i;
        }
    }
    return out;
}

// A term in bold; in OPTIONS, the words in capitals after an option are its
// value and go in italics.
std::string roff_term(const std::string& term, bool option) {
    std::istringstream words(term);
    std::string word, out;
    bool first = true;
    while (words >> word) {
        bool value = option && !first;
        for (char c : word) value = value && c >= 'A' && c <= 'Z';
        out += (first ? "" : " ") + std::string(value ? "\\fI" : "\\fB") + roff(word) + "\\fR";
        first = false;
    }
    return out;
}

bool manual(const std::vector<Section>& sections, const std::string& version, const std::string& date,
            std::string* out) {
    std::string name, synopsis;
    if (!single_paragraph(sections, "NAME", &name) || !single_paragraph(sections, "SYNOPSIS", &synopsis))
        return false;
    const std::size_t dash = name.find(" - ");
    const std::size_t space = synopsis.find(' ');
    const std::string command = synopsis.substr(0, space);
    std::string title = command;
    for (char& c : title) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);

    *out = ".\\\" The manual page of " + command +
           ", made by mangen from data/manual/qor.txt: edit that file instead.\n";
    *out += ".TH " + title + " 6 " + date + " \"" + command + " " + version + "\" \"Games\"\n";
    *out += ".nh\n";  // paths and option names are not to be broken at a hyphen
    *out += ".SH NAME\n" + roff(name.substr(0, dash)) + " \\- " + roff(name.substr(dash + 3)) + "\n";
    *out += ".SH SYNOPSIS\n.B " + command + "\n";
    if (space != std::string::npos) {
        std::string rest = roff(synopsis.substr(space + 1));
        // [options]: the brackets upright, what they hold in italics.
        for (std::size_t at = rest.find('['); at != std::string::npos; at = rest.find('[', at + 1)) {
            rest.insert(at + 1, "\\fI");
            const std::size_t close = rest.find(']', at);
            if (close != std::string::npos) rest.insert(close, "\\fR");
        }
        *out += rest + "\n";
    }
    for (const Section& s : sections) {
        if (s.name == "NAME" || s.name == "SYNOPSIS") continue;
        *out += ".SH " + s.name + "\n";
        for (std::size_t b = 0; b < s.blocks.size(); ++b) {
            const Block& block = s.blocks[b];
            if (!block.list) {
                if (b > 0) *out += ".PP\n";
                *out += roff_lines(block.text);
                continue;
            }
            for (const Item& i : block.items)
                *out += ".TP\n" + roff_term(i.term, s.name == "OPTIONS") + "\n" + roff_lines(i.text);
        }
    }
    return true;
}

std::string c_string(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n\"\n    \"";
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out + "\"";
}

bool write(const char* path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    f.close();
    if (!f) return fail(path, "cannot write it");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fputs("usage: mangen SOURCE VERSION DATE OUT_USAGE.h OUT.6\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    std::vector<Section> sections;
    std::string usage, page;
    bool ok = in ? parse(in, argv[1], &sections) : fail(argv[1], "cannot read it");
    ok = ok && usage_text(sections, &usage) && manual(sections, argv[2], argv[3], &page);
    ok = ok && write(argv[4],
                     "// The text of --help, made by mangen from data/manual/qor.txt: edit that file.\n"
                     "#pragma once\n\ninline constexpr char USAGE_TEXT[] =\n    " +
                         c_string(usage) + ";\n");
    ok = ok && write(argv[5], page);
    if (!ok) {
        std::fprintf(stderr, "mangen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
