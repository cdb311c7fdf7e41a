// The script parser: what each command line becomes, and which lines are
// refused with which line number and reason.
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/in_language.h"

namespace {

using plat::headless::Command;
using plat::headless::Op;
using plat::headless::parse_script;
using plat::headless::ParseError;
using plat::headless::Script;

// Tables of script lines are run through parse_script and checked against hand-built results.
// Small builder functions make the expected Command for each accepted line, setting only the
// fields its operation uses; the rest keep Command's own defaults, so a parser that fills a field
// it should leave alone is caught too. Refused lines are checked by line number and reason, and
// the reason's wording depends on the language in force during the test. Other tests reuse one
// Script across calls to see that a parse replaces what it held.
struct Good {
    const char* line;
    Command want;  // line number not compared here
};

// The code is a BIOS key word: scan code in the high byte, character in the low one. Esc is
// 0x011B, scan code 0x01 and character 0x1B; F10 is 0x4400, as it types no character. A line
// without a repeat must give a count of 1.
Command key(std::uint16_t code, std::uint32_t count = 1) {
    Command c;
    c.op = Op::Key;
    c.code = code;
    c.count = count;
    return c;
}
// The bytes are expected just as the script has them, in UTF-8; a parser that stored code page 866
// bytes here would fail the comparison.
Command text(std::string bytes) {
    Command c;
    c.op = Op::Text;
    c.text = std::move(bytes);
    return c;
}
// The number shares the code field with Key, so only op tells alt 27 from a key word of 27.
Command alt(std::uint16_t n) {
    Command c;
    c.op = Op::Alt;
    c.code = n;
    return c;
}
// Serves both Move and Click. Buttons is a mask: 1 for a click that names no button, 2 for right,
// 3 for both; the default 0 suits a move.
Command at(Op op, int x, int y, int buttons = 0) {
    Command c;
    c.op = op;
    c.x = x;
    c.y = y;
    c.buttons = buttons;
    return c;
}
Command wait(std::int64_t ms) {
    Command c;
    c.op = Op::Wait;
    c.ms = ms;
    return c;
}
// The file name travels in the text field, as typed characters do for Text.
Command shot(std::string file) {
    Command c;
    c.op = Op::Shot;
    c.text = std::move(file);
    return c;
}

// Compares every field but line, whatever the operation. The checks are non-fatal, so one run
// shows all the fields that differ.
void expect_same(const Command& got, const Command& want, const std::string& where) {
    EXPECT_EQ(static_cast<int>(got.op), static_cast<int>(want.op)) << where;
    EXPECT_EQ(got.code, want.code) << where;
    EXPECT_EQ(got.count, want.count) << where;
    EXPECT_EQ(got.text, want.text) << where;
    EXPECT_EQ(got.x, want.x) << where;
    EXPECT_EQ(got.y, want.y) << where;
    EXPECT_EQ(got.buttons, want.buttons) << where;
    EXPECT_EQ(got.ms, want.ms) << where;
}

TEST(ScriptParse, EveryCommandForm) {
    // Includes the largest values accepted: 639, 349, 255 and 2147483647. In the click with 020
    // the leading zero must not mean octal: Y is 20, not 16.
    const Good cases[] = {
        {"key Esc", key(0x011B)},
        {"key esc", key(0x011B)},
        {"KEY ESC", key(0x011B)},
        {"key Enter x3", key(0x1C0D, 3)},
        {"key Space X2", key(0x3920, 2)},
        {"key PgDn", key(0x5100)},
        {"key pgup", key(0x4900)},
        {"key F10", key(0x4400)},
        {"key F12", key(0x8600)},
        {"key Backspace", key(0x0E08)},
        {"key y", key(0x1579)},
        {"key Y", key(0x1579)},  // the key, typing its lower-case character
        {"key 7", key(0x0837)},
        {"   key\tTab  x1  ", key(0x0F09)},
        {"text Да", text("Да")},
        {"text Ёё№", text("Ёё№")},
        {"text José Müller", text("José Müller")},  // kept as a keyboard types it
        {"text Straße", text("Straße")},
        {"text  two  spaces ", text(" two  spaces ")},  // everything after one space
        {"text #", text("#")},
        {"alt 242", alt(242)},
        {"alt 0", alt(0)},
        {"alt 255", alt(255)},
        {"move 0 0", at(Op::Move, 0, 0)},
        {"move 639 349", at(Op::Move, 639, 349)},
        {"click 10 20", at(Op::Click, 10, 20, 1)},
        {"click 10 20 right", at(Op::Click, 10, 20, 2)},
        {"click 10 20 both", at(Op::Click, 10, 20, 3)},
        {"click 10 020 Right", at(Op::Click, 10, 20, 2)},
        {"wait 250", wait(250)},
        {"wait 0", wait(0)},
        {"wait 2147483647", wait(2147483647)},
        {"shot out/a.png", shot("out/a.png")},
        {"shot скрин.png", shot("скрин.png")},
    };
    for (const Good& g : cases) {
        Script s;
        ParseError e;
        ASSERT_TRUE(parse_script(g.line, &s, &e)) << g.line << ": " << e.reason;
        // Fatal, because commands[0] is read next and an empty list would make that an invalid
        // access.
        ASSERT_EQ(s.commands.size(), 1u) << g.line;
        expect_same(s.commands[0], g.want, g.line);
        EXPECT_FALSE(s.seed.has_value());
    }
}

TEST(ScriptParse, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    Script s;
    ParseError e;
    // Line numbers count every physical line: the byte order mark and comment are on 1, blanks on
    // 2 and 3, the indented comment on 4, so Esc is on 5. The last line has no line end and must
    // still be read.
    ASSERT_TRUE(parse_script("\xEF\xBB\xBF# a script\r\n\r\n   \n\t# indented\nkey Esc\r\nwait 5",
                             &s, &e))
        << e.reason;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 5);
    EXPECT_EQ(s.commands[0].code, 0x011B);
    EXPECT_EQ(s.commands[1].line, 6);
    EXPECT_EQ(s.commands[1].ms, 5);

    // s still holds two commands here, so an empty script must clear them as well as succeed.
    ASSERT_TRUE(parse_script("", &s, &e));
    EXPECT_TRUE(s.commands.empty());
}

TEST(ScriptParse, SeedOnlyAsFirstCommand) {
    Script s;
    ParseError e;
    // 4294967295 is the largest 32-bit value; one more is refused in the table of bad lines.
    // Comments and blank lines before the seed do not count as commands.
    ASSERT_TRUE(parse_script("# recorded\n\nseed 4294967295\nkey Esc\n", &s, &e)) << e.reason;
    ASSERT_TRUE(s.seed.has_value());
    EXPECT_EQ(*s.seed, 4294967295u);
    ASSERT_EQ(s.commands.size(), 1u);  // the seed is not played

    ASSERT_TRUE(parse_script("seed 0", &s, &e));
    // A seed of 0 is still a seed: an empty optional would not compare equal to 0u.
    EXPECT_EQ(s.seed, 0u);
}

struct Bad {
    const char* script;
    int line;
    const char* reason;  // a part of the reason
};

// The reasons as the table words them, in English.
TEST(ScriptParse, RefusesBadLinesWithLineAndReason) {
    // Named so that it lives to the end of the test; a temporary would be gone before the first
    // parse.
    qor_test::InLanguage english(Lang::En);
    // Many cases sit one step past an accepted value: 256, 640, 350, 2147483648, 4294967296. "text
    // " fails because its one space is the separator, leaving nothing to type.
    const Bad cases[] = {
        {"jump 1 2", 1, "unknown command 'jump'"},
        {"# ok\nkey Esc\nkeys Esc", 3, "unknown command 'keys'"},
        {"key", 1, "needs a key name"},
        {"key Escape", 1, "unknown key 'Escape'"},
        {"key F13", 1, "unknown key"},
        {"key ab", 1, "unknown key"},
        {"key Ж", 1, "unknown key"},
        {"key Esc x0", 1, "bad repeat 'x0'"},
        {"key Esc x", 1, "bad repeat"},
        {"key Esc 3", 1, "bad repeat"},
        {"key Esc x-1", 1, "bad repeat"},
        {"key Esc x+2", 1, "bad repeat"},
        {"key Esc x99999999999", 1, "bad repeat"},
        {"key Esc x2 x3", 1, "extra argument 'x3'"},
        {"text", 1, "needs a string"},
        {"text ", 1, "needs a string"},
        {"text a€b", 1, "no code page 866 code"},
        {"text \xFF", 1, "broken UTF-8"},
        {"alt", 1, "needs a number"},
        {"alt 256", 1, "0..255"},
        {"alt -1", 1, "0..255"},
        {"alt 0x10", 1, "0..255"},
        {"alt 1 2", 1, "extra argument '2'"},
        {"move 1", 1, "needs X and Y"},
        {"move 640 0", 1, "x must be 0..639"},
        {"move 0 350", 1, "y must be 0..349"},
        {"move -1 0", 1, "x must be"},
        {"move 1.5 0", 1, "x must be"},
        {"move 1 2 3", 1, "extra argument '3'"},
        {"click", 1, "needs X and Y"},
        {"click 700 10", 1, "x must be 0..639"},
        {"click 1 2 middle", 1, "right or both"},
        {"click 1 2 right now", 1, "extra argument 'now'"},
        {"wait", 1, "needs milliseconds"},
        {"wait -5", 1, "milliseconds"},
        {"wait 1.5", 1, "milliseconds"},
        {"wait 2147483648", 1, "milliseconds"},
        {"wait 10 20", 1, "extra argument"},
        {"shot", 1, "needs a file name"},
        {"shot a.png b.png", 1, "extra argument 'b.png'"},
        {"seed", 1, "needs a number"},
        {"seed -1", 1, "needs a number"},
        {"seed 4294967296", 1, "needs a number"},
        {"key Esc\nseed 1", 2, "seed must be the first command"},
        {"seed 1\nseed 2", 2, "seed must be the first command"},
    };
    for (const Bad& b : cases) {
        Script s;
        ParseError e;
        EXPECT_FALSE(parse_script(b.script, &s, &e)) << b.script;
        EXPECT_EQ(e.line, b.line) << b.script;
        EXPECT_NE(e.reason.find(b.reason), std::string::npos)
            << b.script << ": got '" << e.reason << "'";
    }
}

// In Russian, the game's first language, the reasons are Russian.
TEST(ScriptParse, RefusesBadLinesInRussian) {
    qor_test::InLanguage russian(Lang::Ru);
    const Bad cases[] = {
        {"jump 1 2", 1, "неизвестная команда 'jump'"},
        {"move 640 0", 1, "x должен быть 0..639, а не '640'"},
        {"key Esc\nseed 1", 2, "seed должна быть первой командой"},
    };
    for (const Bad& b : cases) {
        Script s;
        ParseError e;
        EXPECT_FALSE(parse_script(b.script, &s, &e)) << b.script;
        EXPECT_EQ(e.line, b.line) << b.script;
        // The whole reason must match, unlike the English test's search for a part, so the line
        // number may appear only in e.line.
        EXPECT_EQ(e.reason, b.reason) << b.script;
    }
}

}  // namespace
