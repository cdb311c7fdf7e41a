#include "platform/headless/headless_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/bounded_read.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/handover.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/script.h"
#include "platform/key_translator.h"
#include "platform/keys.h"
#include "platform/language.h"
#include "platform/paths.h"
#include "platform/surface.h"

namespace plat::headless {
namespace {

// Ends the program as a failed run: the message on standard error, no
// shutdown handlers (the run is over, nothing of it is worth saving).
[[noreturn]] void fail_run(const std::string& message, int status = 3) {
    std::fprintf(stderr, "qor: %s\n", message.c_str());
    std::fflush(stderr);
    throw dos::ProgramEnd{status, false};
}

// The virtual clock. Time passes only when the program delays or when the
// script lets it pass while the program waits; nothing here ever sleeps.
std::int64_t virtual_now = 0;

// Where the script has got to.
struct Player {
    std::string text;              // the script, read one command at a time
    ScriptReader reader;
    Command current;               // the command being played
    bool have_current = false;
    std::uint32_t presses = 0;     // presses of the current `key` line handed over
    std::size_t text_at = 0;       // bytes of the current `text` line handed over
    KeyTranslator typing;          // the keyboard's text, for characters the code page lacks
    std::int64_t wait_left = -1;   // ms of the current `wait` line still to pass; -1: not begun
    std::string name;              // the script file, for messages
};
Player player;
std::optional<unsigned> seed;  // the script's `seed` line

std::string quoted_name(const std::string& s) { return "'" + s + "'"; }

// Takes the current command as done and moves to the next.
void next_command() {
    player.have_current = false;
    player.presses = 0;
    player.text_at = 0;
    player.wait_left = -1;
}

void take_shot(const Command& c) {
    std::string error;
    // A file that could not be written ends the run as every output does.
    if (!write_png(c.text.c_str(), screen(), &error))
        fail_run(lang_format("снимок (%s, строка %d): %s", "shot (%s line %d): %s", player.name.c_str(), c.line,
                             error.c_str()),
                 1);
}

// Plays the script in a wait for input until one input has been handed over
// or the deadline has come. Returns false when the script is used up.
bool play(std::int64_t deadline) {
    for (;;) {
        if (!player.have_current) {
            ParseError unused;
            // The whole script was read once at the start: no line fails now.
            if (!player.reader.next(&player.current, &unused)) break;
            player.have_current = true;
        }
        const Command& c = player.current;
        switch (c.op) {
            case Op::Shot:
                take_shot(c);
                next_command();
                break;
            case Op::Move:
                handover::pointer(c.x, c.y);
                next_command();
                break;
            case Op::Wait: {
                if (player.wait_left < 0) player.wait_left = c.ms;
                std::int64_t room = deadline > virtual_now ? deadline - virtual_now : 0;
                if (player.wait_left > room) {
                    // The wait outlasts this call: the rest of it goes on in the next.
                    player.wait_left -= room;
                    virtual_now += room;
                    return true;
                }
                virtual_now += player.wait_left;
                next_command();
                break;
            }
            case Op::Key:
                handover::key(c.code);
                if (++player.presses >= c.count) next_command();
                return true;
            case Op::Text: {
                // A character of the code page comes on the key that carries
                // it; one the code page lacks comes as a keyboard's text
                // does, through the translator a window's typing goes through.
                const std::size_t at = player.text_at;
                const int b = cp866::from_unicode(cp866::next_utf8(c.text, player.text_at));
                if (b >= 0) {
                    handover::key(keys::for_char(static_cast<std::uint8_t>(b)));
                } else {
                    player.typing.text(std::string_view(c.text).substr(at, player.text_at - at), virtual_now);
                    handover::keys(player.typing);
                }
                if (player.text_at >= c.text.size()) next_command();
                return true;
            }
            case Op::Alt:
                // Alt with the keypad number 0 types no character.
                next_command();
                if (c.code != 0) {
                    handover::key(c.code);
                    return true;
                }
                break;
            case Op::Click:
                // The press now, the release held back for the next wait.
                handover::button(c.buttons, true, handover::Spot{c.x, c.y});
                handover::button(c.buttons, false);
                next_command();
                return true;
        }
    }
    return false;
}

struct VirtualClock : Clock {
    std::int64_t now_ms() override { return virtual_now; }
};

struct ScriptInput : Input {
    void wait(std::int64_t deadline, bool until_input) override {
        // A click's buttons come up at the next wait, a delay too, as a
        // person's would.
        handover::begin(virtual_now, until_input);
        if (!until_input) {
            // The script goes on only once the program waits for input.
            if (deadline > virtual_now) virtual_now = deadline;
            return;
        }
        if (handover::input()) return;
        if (play(deadline)) return;
        // The feeder has no pause to leave: nobody watches the virtual clock.
        if (handover::feed(virtual_now, until_input, 0)) return;
        fail_run(in_lang<std::string>("сценарий ввода кончился, пока игра ждёт ввода",
                                      "the input script has ended while the game waits for input"));
    }
};

struct NullVideo : Video {
    bool is_open = false;
    void open() override { is_open = true; }
    void close() override { is_open = false; }
    void present(const Surface&, const Rect&) override {}
};

// No pointer is drawn anywhere: screenshots show the surface alone.
struct NullPointer : Pointer {
    bool shown = false;
    int x = 0, y = 0;
    void show_cursor(bool on, int cx, int cy) override {
        shown = on;
        x = cx;
        y = cy;
    }
    void warp(int, int) override {}
};

VirtualClock clock_impl;
ScriptInput input_impl;
NullVideo video_impl;
NullPointer pointer_impl;

}  // namespace

bool start_text(std::string_view text, std::string_view name, std::string* error,
                const std::vector<std::string>& protected_files) {
    player = Player{};
    handover::reset();
    player.name = std::string(name);
    player.text = std::string(text);
    // Read through once before anything runs: a line that cannot be read, or
    // a screenshot that would overwrite one of the game's files, refuses the
    // script as a whole.
    ScriptReader check(player.text);
    Command c;
    ParseError pe;
    while (check.next(&c, &pe)) {
        if (c.op == Op::Shot && names_one_of(c.text, protected_files)) {
            pe = ParseError{c.line, lang_format("снимок перезаписал бы файл игры %s",
                                                "shot would overwrite the game's file %s",
                                                quoted_name(c.text).c_str())};
            break;
        }
    }
    if (pe.line != 0) {
        if (error)
            *error = lang_format("сценарий %s, строка %d: %s", "script %s line %d: %s", player.name.c_str(), pe.line,
                                 pe.reason.c_str());
        player = Player{};
        handover::reset();
        return false;
    }
    seed = check.seed();
    player.reader = ScriptReader(player.text);
    Backend b;
    b.clock = &clock_impl;
    b.input = &input_impl;
    b.video = &video_impl;
    b.pointer = &pointer_impl;
    b.speaker = nullptr;  // tones are logged by the core with their virtual times
    install(b);
    return true;
}

bool start(const BackendOptions& opt, std::string* error) {
    if (opt.script.empty()) return start_text("", "(none)", error, opt.protected_files);
    std::vector<unsigned char> bytes;
    std::string reason;
    if (!read_file_bounded(opt.script.c_str(), MAX_SCRIPT_BYTES, FileKinds::RegularOrPipe, &bytes,
                           &reason)) {
        if (error)
            *error = lang_format("не удалось прочитать сценарий '%s': %s", "cannot read script '%s': %s",
                                 opt.script.c_str(), reason.c_str());
        return false;
    }
    return start_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      opt.script, error, opt.protected_files);
}

void stop() {
    player = Player{};
    handover::reset();
    seed.reset();
}

std::optional<unsigned> script_seed() { return seed; }

std::int64_t now_ms() { return virtual_now; }

}  // namespace plat::headless
