// Writes the text of qor --help (as a header of one string constant per
// language) and the manual page qor.6 of each language from its one source,
// data/manual/qor.txt (English) and data/manual/qor.ru.txt (Russian), so the
// two forms of each say the same. --help takes the synopsis, the summary of
// NAME, the section OPTIONS as it stands and the items of EXIT STATUS run into
// its closing paragraph; the manual page takes every section. The sources of
// the two languages must list the same options and the same exit statuses.
//
// usage: mangen VERSION DATE OUT_USAGE.h en SOURCE OUT.6 ru SOURCE OUT.6
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The words a language's source and output use: the names of the sections
// mangen looks for, and the lead-ins of --help and the page's footer.
struct Words {
    const char* lang;
    const char* name;
    const char* synopsis;
    const char* options;
    const char* exit_status;
    const char* usage;       // "Usage: " before the synopsis
    const char* statuses;    // before the exit statuses closing --help
    const char* status_is;   // between a status and what it means there
    const char* games;       // the manual's section 6, in the page's footer
};

constexpr Words WORDS[] = {
    {"en", "NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "Usage: ", "Exit status: ", " ", "Games"},
    {"ru", "ИМЯ", "ОБЗОР", "ПАРАМЕТРЫ", "КОДЫ ЗАВЕРШЕНИЯ", "Использование: ", "Коды завершения: ",
     " — ", "Игры"},
};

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

// The length in bytes of the capital letter (A to Z, or a Cyrillic capital
// in UTF-8: А to Я and Ё) at s[i]; 0 when there is none.
std::size_t capital_at(const std::string& s, std::size_t i) {
    const auto b = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    if (b(i) >= 'A' && b(i) <= 'Z') return 1;
    if (b(i) == 0xD0 && ((b(i + 1) >= 0x90 && b(i + 1) <= 0xAF) || b(i + 1) == 0x81)) return 2;
    return 0;
}

bool heading(const std::string& line) {
    if (capital_at(line, 0) == 0) return false;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t n = capital_at(line, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// The text with its first letter a capital (Latin or Cyrillic).
std::string capitalized(std::string s) {
    if (s.empty()) return s;
    const auto b0 = static_cast<unsigned char>(s[0]);
    const auto b1 = s.size() > 1 ? static_cast<unsigned char>(s[1]) : 0u;
    if (b0 >= 'a' && b0 <= 'z') s[0] = static_cast<char>(b0 - 'a' + 'A');
    else if (b0 == 0xD0 && b1 >= 0xB0 && b1 <= 0xBF) s[1] = static_cast<char>(b1 - 0x20);  // а..п
    else if (b0 == 0xD1 && b1 >= 0x80 && b1 <= 0x8F) {                                     // р..я
        s[0] = static_cast<char>(0xD0);
        s[1] = static_cast<char>(b1 + 0x20);
    } else if (b0 == 0xD1 && b1 == 0x91) {  // ё
        s[0] = static_cast<char>(0xD0);
        s[1] = static_cast<char>(0x81);
    }
    return s;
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

// The section of the exit statuses: one list.
const Section* exit_statuses(const std::vector<Section>& sections, const Words& w) {
    const Section* status = find(sections, w.exit_status);
    if (!status || status->blocks.size() != 1 || !status->blocks[0].list) {
        fail(w.exit_status, "the section must be one list");
        return nullptr;
    }
    return status;
}

// The terms of a section's lists, in order: the options, or the statuses.
std::vector<std::string> terms(const Section& s) {
    std::vector<std::string> out;
    for (const Block& b : s.blocks)
        for (const Item& i : b.items) out.push_back(i.term);
    return out;
}

bool usage_text(const std::vector<Section>& sections, const Words& w, std::string* out) {
    std::string synopsis, name;
    if (!single_paragraph(sections, w.synopsis, &synopsis) || !single_paragraph(sections, w.name, &name))
        return false;
    const std::size_t dash = name.find(" - ");
    if (dash == std::string::npos) return fail(w.name, "it must read 'qor - what it is'");
    const std::string summary = capitalized(name.substr(dash + 3)) + ".";

    const Section* options = find(sections, w.options);
    const Section* status = exit_statuses(sections, w);
    if (!options || options->blocks.empty()) return fail(w.options, "the section is missing");
    if (!status) return false;
    std::string statuses;
    for (const Item& i : status->blocks[0].items) statuses += (statuses.empty() ? "" : "; ") + i.term + w.status_is + i.text;

    *out = w.usage + synopsis + "\n" + summary + "\n";
    for (std::size_t b = 0; b < options->blocks.size(); ++b) {
        const Block& block = options->blocks[b];
        *out += "\n";
        if (!block.list) {
            // The exit statuses close the last paragraph.
            const bool last = b + 1 == options->blocks.size();
            *out += fill(block.text + (last ? " " + std::string(w.statuses) + statuses + "." : ""));
            continue;
        }
        for (const Item& i : block.items)
            for (const std::string& l : i.lines) {
                if (width(l) > MAX_LINE) return fail(w.options, "a line longer than 79 characters: " + l);
                *out += l + "\n";
            }
        if (b + 1 == options->blocks.size()) *out += "\n" + fill(w.statuses + statuses + ".");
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
                         capital_at(r, i + 2) > 0;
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

bool manual(const std::vector<Section>& sections, const Words& w, const std::string& source,
            const std::string& version, const std::string& date, std::string* out) {
    std::string name, synopsis;
    if (!single_paragraph(sections, w.name, &name) || !single_paragraph(sections, w.synopsis, &synopsis))
        return false;
    const std::size_t dash = name.find(" - ");
    const std::size_t space = synopsis.find(' ');
    const std::string command = synopsis.substr(0, space);
    std::string title = command;
    for (char& c : title) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);

    // The first line tells man(1) the page's encoding.
    *out = "'\\\" -*- coding: UTF-8 -*-\n";
    *out += ".\\\" The manual page of " + command + ", made by mangen from data/manual/" + source +
            ": edit that file instead.\n";
    *out += ".TH " + title + " 6 " + date + " \"" + command + " " + version + "\" \"" + w.games + "\"\n";
    *out += ".nh\n";  // paths and option names are not to be broken at a hyphen
    *out += ".SH " + std::string(w.name) + "\n" + roff(name.substr(0, dash)) + " \\- " +
            roff(name.substr(dash + 3)) + "\n";
    *out += ".SH " + std::string(w.synopsis) + "\n.B " + command + "\n";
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
        if (s.name == w.name || s.name == w.synopsis) continue;
        *out += ".SH " + s.name + "\n";
        for (std::size_t b = 0; b < s.blocks.size(); ++b) {
            const Block& block = s.blocks[b];
            if (!block.list) {
                if (b > 0) *out += ".PP\n";
                *out += roff_lines(block.text);
                continue;
            }
            for (const Item& i : block.items)
                *out += ".TP\n" + roff_term(i.term, s.name == w.options) + "\n" + roff_lines(i.text);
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

// One language's source read, its --help text and manual page made.
struct Made {
    const Words* words = nullptr;
    std::vector<Section> sections;
    std::string usage, page;
};

bool make(const char* lang, const char* source, const std::string& version, const std::string& date,
          Made* out) {
    for (const Words& w : WORDS)
        if (lang == std::string(w.lang)) out->words = &w;
    if (!out->words) return fail(lang, "not a language mangen knows (en, ru)");
    std::ifstream in(source);
    if (!in) return fail(source, "cannot read it");
    std::string base = source;
    base = base.substr(base.find_last_of('/') + 1);
    return parse(in, source, &out->sections) && usage_text(out->sections, *out->words, &out->usage) &&
           manual(out->sections, *out->words, base, version, date, &out->page);
}

// Both languages list the same options and the same exit statuses, in the
// same order.
bool same_terms(const Made& a, const Made& b) {
    const Section* oa = find(a.sections, a.words->options);
    const Section* ob = find(b.sections, b.words->options);
    if (terms(*oa) != terms(*ob))
        return fail(b.words->options, std::string("the options differ from those of ") + a.words->lang);
    if (terms(*exit_statuses(a.sections, *a.words)) != terms(*exit_statuses(b.sections, *b.words)))
        return fail(b.words->exit_status, std::string("the statuses differ from those of ") + a.words->lang);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 10) {
        std::fputs("usage: mangen VERSION DATE OUT_USAGE.h en SOURCE OUT.6 ru SOURCE OUT.6\n", stderr);
        return 2;
    }
    Made en, ru;
    bool ok = make(argv[4], argv[5], argv[1], argv[2], &en) && make(argv[7], argv[8], argv[1], argv[2], &ru) &&
              same_terms(en, ru);
    ok = ok && write(argv[3],
                     "// The text of --help in each language, made by mangen from data/manual/qor.txt and\n"
                     "// data/manual/qor.ru.txt: edit those files.\n"
                     "#pragma once\n\ninline constexpr char USAGE_TEXT_EN[] =\n    " +
                         c_string(en.usage) + ";\n\ninline constexpr char USAGE_TEXT_RU[] =\n    " +
                         c_string(ru.usage) + ";\n");
    ok = ok && write(argv[6], en.page) && write(argv[9], ru.page);
    if (!ok) {
        std::fprintf(stderr, "mangen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
