// The input script parser against arbitrary text.
#include <string_view>

#include "platform/headless/script.h"
#include "tests/fuzz/fuzz_entries.h"

namespace qor_fuzz {

int script(const std::uint8_t* data, std::size_t size) {
    using namespace plat::headless;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';
    Script out;
    ParseError error;
    const bool parsed = parse_script(text, &out, &error);
    check(parsed == (error.line == 0), "a parse that fails without an error line");
    if (parsed) {
        int last = 0;
        for (const Command& c : out.commands) {
            check(c.line >= last && c.line >= 1 && c.line <= lines, "a command on a line the script lacks");
            last = c.line;
            if (c.op == Op::Key) check(c.count >= 1, "a key pressed no times");
            if (c.op == Op::Wait) check(c.ms >= 0, "a wait of negative time");
        }
    }
    // The backend plays a script one command at a time: the reader gives the
    // same commands and the same error as the whole parse.
    ScriptReader reader(text);
    Command next;
    ParseError streamed;
    std::size_t n = 0;
    while (reader.next(&next, &streamed)) {
        check(n < out.commands.size() && out.commands[n].line == next.line &&
                  out.commands[n].op == next.op,
              "the reader and the parse differ");
        ++n;
    }
    check(streamed.line == error.line && streamed.reason == error.reason,
          "the reader's error differs from the parse's");
    if (error.line == 0) {
        check(n == out.commands.size(), "the reader stopped early");
        check(reader.seed() == out.seed, "the reader's seed differs");
    } else {
        check(error.line >= 1 && error.line <= lines, "an error on a line the script lacks");
        check(!error.reason.empty(), "an error without a reason");
        // The reason goes to the terminal as one short line.
        check(error.reason.size() < 200, "an error reason too long for one line");
        for (char c : error.reason)
            check(static_cast<unsigned char>(c) >= 32 && c != 127, "a control byte in an error reason");
    }
    return 0;
}

}  // namespace qor_fuzz
