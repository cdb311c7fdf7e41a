// Input scripts: the text of a script file turned into the commands the
// headless backend plays. The parser is pure (no files, no global state), so
// tools can check a script without running the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::headless {

enum class Op {
    Key,    // code, count presses
    Text,   // text: the characters as written (UTF-8), one key each
    Alt,    // code: the character (scan code 0); 0 gives nothing
    Move,   // x, y
    Click,  // x, y, buttons
    Wait,   // ms
    Shot,   // text: the file name as written (UTF-8)
};

struct Command {
    Op op = Op::Key;
    int line = 0;                // 1-based line of the script
    std::uint16_t code = 0;      // Key: scan * 256 + character; Alt: the character
    std::uint32_t count = 1;     // Key: number of presses (xN)
    std::string text;            // Text: the characters (UTF-8); Shot: file name
    int x = 0, y = 0;            // Move, Click
    int buttons = 0;             // Click: bit 0 left, bit 1 right
    std::int64_t ms = 0;         // Wait
};

struct ParseError {
    int line = 0;        // 1-based line of the script
    std::string reason;  // one short phrase, no line number
};

struct Script {
    std::optional<unsigned> seed;  // from a leading `seed N`
    std::vector<Command> commands;
};

// Reads the commands of a script text one at a time, in order, so that a
// long script is held as its text alone. The text must outlive the reader.
class ScriptReader {
public:
    ScriptReader() = default;
    explicit ScriptReader(std::string_view text);
    // The next command into *cmd: true. At the end of the script false with
    // error->line 0; at a line that cannot be read false with that line and
    // the reason in *error (and the end from then on).
    bool next(Command* cmd, ParseError* error);
    // The seed of a leading `seed N`, once the reader is past it.
    std::optional<unsigned> seed() const { return seed_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_no_ = 0;
    bool first_ = true;
    std::optional<unsigned> seed_;
};

// Parses the whole script text. On the first line that cannot be read
// returns false with its line and the reason in *error (*out is then
// unspecified).
bool parse_script(std::string_view text, Script* out, ParseError* error);

}  // namespace plat::headless
