/*
 * Turns script text into Command values, one line at a time. ScriptReader::next cuts off a line,
 * skips it if blank or a # comment, and hands the first word and the rest to a LineParser, whose
 * method for that command fills the Command or gives a reason. next adds the line number to the
 * reason and, after a failure, moves to the end of the text. A seed line makes no Command; its
 * value stays in the reader. parse_script runs a reader to its end and collects what it gives.
 */
#include "platform/headless/script.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/cp866.h"
#include "platform/typed_letters.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/language.h"

namespace plat::headless {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The cast to unsigned char matters: tolower is undefined for the negative values that bytes above
// 127 have where char is signed.
std::string lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The words are views into s, so they hold only as long as its text does. Runs of blanks make no
// empty words: " 10   20 " gives "10" and "20".
std::vector<std::string_view> split_words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !blank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// A plain decimal number (digits only: no sign, no spaces) no larger than max.
std::optional<std::uint64_t> number(std::string_view s, std::uint64_t max) {
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so a long run of digits is refused before v can overflow. With
        // max 255, "256" goes 2, 25, 256 and fails at the last digit.
        if (v > max) return std::nullopt;
    }
    return v;
}

// A piece of the script quoted in a message: control bytes shown as \xNN so
// that they cannot act on the terminal, and a long piece cut (at a character
// boundary) so that the message stays one readable line.
std::string quoted(std::string_view s) {
    constexpr std::size_t MAX_SHOWN = 40;  // characters of the message, escapes counted
    std::string out = "'";
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        // A long piece is cut before a character, never inside one (unless
        // the bytes are no UTF-8 at all: a run of continuation bytes).
        if (out.size() > MAX_SHOWN && ((b & 0xC0) != 0x80 || out.size() > MAX_SHOWN + 3)) break;
        if (b < 32 || b == 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += static_cast<char>(b);
        }
    }
    // The opening quote counts in out.size(), so a plain piece of 41 letters shows its first 40
    // and then the dots.
    if (i < s.size()) out += "...";
    return out + "'";
}

// Parses one command line; the words after the command are in args, the
// text after the command word and one blank in rest.
class LineParser {
public:
    LineParser(std::string_view name, std::string_view rest, std::vector<std::string_view> args,
               Command* cmd, std::string* reason)
        : name_(name), rest_(rest), args_(std::move(args)), cmd_(cmd), reason_(reason) {}

    // Like the other commands, this writes to the Command before it looks for extra words, so a
    // refused line can leave it partly filled; next passes it on only after success.
    bool key() {
        if (args_.empty()) return fail(in_lang<std::string>("key: нужно имя клавиши", "key needs a key name"));
        auto code = keys::named(args_[0]);
        if (!code) return fail(lang_format("неизвестная клавиша %s", "unknown key %s", quoted(args_[0]).c_str()));
        cmd_->op = Op::Key;
        cmd_->code = *code;
        cmd_->count = 1;
        if (args_.size() >= 2) {
            std::string_view rep = args_[1];
            std::optional<std::uint64_t> n;
            // n stays empty without the x, so "3" and a bare "x" are refused by the same test as
            // "x0".
            if (rep.size() >= 2 && (rep[0] == 'x' || rep[0] == 'X'))
                n = number(rep.substr(1), std::numeric_limits<std::int32_t>::max());
            if (!n || *n == 0) return fail(lang_format("неверный повтор %s (нужно xN, где N >= 1)", "bad repeat %s (want xN with N >= 1)",
                                                 quoted(rep).c_str()));
            cmd_->count = static_cast<std::uint32_t>(*n);
        }
        return at_most(2);
    }

    // Works on rest_, not on the split words, so that blanks in the string survive: "text", two
    // blanks and "a b" types a blank, then "a b".
    bool text() {
        if (rest_.empty()) return fail(in_lang<std::string>("text: нужна строка", "text needs a string"));
        for (std::size_t i = 0; i < rest_.size();) {
            std::size_t at = i;
            char32_t ch = cp866::next_utf8(rest_, i);
            // U+FFFD marks bytes that could not be decoded, but a script may also spell that
            // character itself; only the comparison with its own three bytes tells the two apart.
            bool broken = ch == 0xFFFD && rest_.substr(at, i - at) != "\xEF\xBF\xBD";
            if (broken) return fail(in_lang<std::string>("испорченный UTF-8 в тексте", "broken UTF-8 in text"));
            // A Latin letter the code page lacks is typed as a keyboard
            // gives it; the game keeps it as its plain letters.
            if (plat::plain_letters(ch).count == 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(ch));
                return fail(lang_format("у символа %s (%s) нет кода в кодовой странице 866",
                                        "character %s (%s) has no code page 866 code",
                                        quoted(rest_.substr(at, i - at)).c_str(), hex));
            }
        }
        cmd_->op = Op::Text;
        cmd_->text = std::string(rest_);
        return true;
    }

    bool alt() {
        if (args_.empty()) return fail(in_lang<std::string>("alt: нужно число 0..255", "alt needs a number 0..255"));
        auto n = number(args_[0], 255);
        if (!n) return fail(lang_format("alt: нужно число 0..255, а не %s", "alt needs a number 0..255, not %s",
                                         quoted(args_[0]).c_str()));
        cmd_->op = Op::Alt;
        // The limit of 255 keeps the high byte, the scan code, at 0: "alt 65" stores 65.
        cmd_->code = static_cast<std::uint16_t>(*n);
        return at_most(1);
    }

    bool move() {
        cmd_->op = Op::Move;
        return point() && at_most(2);
    }

    bool click() {
        cmd_->op = Op::Click;
        if (!point()) return false;
        // Left is the default and cannot be named. The values are bits: right is 2, both is 1 + 2
        // = 3.
        cmd_->buttons = 1;
        if (args_.size() >= 3) {
            std::string b = lower(args_[2]);
            if (b == "right") cmd_->buttons = 2;
            else if (b == "both") cmd_->buttons = 3;
            else return fail(lang_format("кнопка click должна быть right или both, а не %s",
                                              "click button must be right or both, not %s", quoted(args_[2]).c_str()));
        }
        return at_most(3);
    }

    bool wait() {
        if (args_.empty()) return fail(in_lang<std::string>("wait: нужны миллисекунды", "wait needs milliseconds"));
        auto n = number(args_[0], std::numeric_limits<std::int32_t>::max());
        if (!n) return fail(lang_format("wait: нужны миллисекунды 0..2147483647, а не %s",
                                         "wait needs milliseconds 0..2147483647, not %s", quoted(args_[0]).c_str()));
        cmd_->op = Op::Wait;
        cmd_->ms = static_cast<std::int64_t>(*n);
        return at_most(1);
    }

    // The name is a single word, so one with a blank in it is refused: "shot my pic.png" fails on
    // the extra argument 'pic.png'.
    bool shot() {
        if (args_.empty()) return fail(in_lang<std::string>("shot: нужно имя файла", "shot needs a file name"));
        cmd_->op = Op::Shot;
        cmd_->text = std::string(args_[0]);
        return at_most(1);
    }

    // *out is set before the check for extra words, so the caller may use it only when this
    // returns true.
    bool seed(unsigned* out) {
        if (args_.empty()) return fail(in_lang<std::string>("seed: нужно число", "seed needs a number"));
        auto n = number(args_[0], std::numeric_limits<std::uint32_t>::max());
        if (!n) return fail(lang_format("seed: нужно число 0..4294967295, а не %s",
                                         "seed needs a number 0..4294967295, not %s", quoted(args_[0]).c_str()));
        *out = static_cast<unsigned>(*n);
        return at_most(1);
    }

private:
    // Returns false so that a caller can set the reason and leave in one statement.
    bool fail(std::string reason) {
        *reason_ = std::move(reason);
        return false;
    }

    bool at_most(std::size_t n) {
        if (args_.size() > n) return fail(lang_format("лишний аргумент %s", "extra argument %s", quoted(args_[n]).c_str()));
        return true;
    }

    // The caller must have made sure that args_[i] exists. axis both names the coordinate in the
    // message and picks the field to fill; max itself is allowed.
    bool coordinate(std::size_t i, int max, const char* axis) {
        auto n = number(args_[i], static_cast<std::uint64_t>(max));
        if (!n) {
            return fail(lang_format("%s должен быть 0..%d, а не %s", "%s must be 0..%d, not %s", axis, max,
                                    quoted(args_[i]).c_str()));
        }
        (axis[0] == 'x' ? cmd_->x : cmd_->y) = static_cast<int>(*n);
        return true;
    }

    bool point() {
        // Checked before either coordinate is read, since coordinate indexes args_ without a test
        // of its own. The message uses the command word as the script wrote it.
        if (args_.size() < 2) return fail(lang_format("%s: нужны X и Y", "%s needs X and Y", std::string(name_).c_str()));
        return coordinate(0, SCREEN_W - 1, "x") && coordinate(1, SCREEN_H - 1, "y");
    }

    std::string_view name_;
    std::string_view rest_;
    std::vector<std::string_view> args_;
    Command* cmd_;
    std::string* reason_;
};

}  // namespace

ScriptReader::ScriptReader(std::string_view text) : text_(text) {
    // Left in place, the mark would become part of the first word and make that command unknown.
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);  // a byte order mark
}

bool ScriptReader::next(Command* out, ParseError* error) {
    *error = ParseError{};
    while (pos_ < text_.size()) {
        // Counted before any line is skipped, so blank lines and comments keep the numbers in step
        // with the file.
        ++line_no_;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view line = text_.substr(pos_, end - pos_);
        // After a last line without a newline this is one past the end of the text; the loop's
        // condition stops there before substr could be given such a position.
        pos_ = end + 1;
        // Lines may end in CR LF; a CR left here would stick to the last argument.
        if (line.ends_with('\r')) line.remove_suffix(1);

        std::size_t i = 0;
        while (i < line.size() && blank(line[i])) ++i;
        if (i == line.size() || line[i] == '#') continue;
        std::size_t word_end = i;
        while (word_end < line.size() && !blank(line[word_end])) ++word_end;
        std::string_view word = line.substr(i, word_end - i);
        // The text after the command and the one blank that ends it.
        std::string_view rest = word_end < line.size() ? line.substr(word_end + 1) : "";

        Command cmd;
        cmd.line = line_no_;
        std::string reason;
        LineParser p(word, rest, split_words(rest), &cmd, &reason);
        std::string name = lower(word);
        // Stays false when no parser method runs, as for an unknown word or a late seed, where the
        // reason is set directly.
        bool ok = false;
        bool is_seed = name == "seed";
        if (is_seed) {
            unsigned seed = 0;
            // first_ falls with the first command accepted, seed included, so comments may stand
            // before a seed but a second seed is refused.
            if (!first_) reason = in_lang<std::string>("seed должна быть первой командой", "seed must be the first command");
            else if ((ok = p.seed(&seed))) seed_ = seed;
        } else {
            if (name == "key") ok = p.key();
            else if (name == "text") ok = p.text();
            else if (name == "alt") ok = p.alt();
            else if (name == "move") ok = p.move();
            else if (name == "click") ok = p.click();
            else if (name == "wait") ok = p.wait();
            else if (name == "shot") ok = p.shot();
            else reason = lang_format("неизвестная команда %s", "unknown command %s", quoted(word).c_str());
        }
        if (!ok) {
            *error = ParseError{line_no_, std::move(reason)};
            pos_ = text_.size();
            return false;
        }
        first_ = false;
        if (is_seed) continue;
        *out = std::move(cmd);
        return true;
    }
    return false;
}

bool parse_script(std::string_view text, Script* out, ParseError* error) {
    *out = Script{};
    ScriptReader reader(text);
    Command cmd;
    while (reader.next(&cmd, error)) out->commands.push_back(std::move(cmd));
    // Known only once the reader has passed the seed line, hence read after the loop.
    out->seed = reader.seed();
    return error->line == 0;
}

}  // namespace plat::headless
