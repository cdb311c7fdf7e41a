#include "platform/headless/headless_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/script.h"
#include "platform/keys.h"
#include "platform/surface.h"

namespace plat::headless {
namespace {

// Ends the program as a failed run: the message on standard error, no
// shutdown handlers (the run is over, nothing of it is worth saving).
[[noreturn]] void fail_run(const std::string& message) {
    std::fprintf(stderr, "qor: %s\n", message.c_str());
    std::fflush(stderr);
    throw dos::ProgramEnd{3, false};
}

// The virtual clock. Time passes only when the program delays or when the
// script lets it pass while the program waits; nothing here ever sleeps.
std::int64_t virtual_now = 0;

// Where the script has got to.
struct Player {
    Script script;
    std::size_t pos = 0;           // the next command to play
    std::uint32_t presses = 0;     // presses of the current `key` line handed over
    std::size_t text_at = 0;       // characters of the current `text` line handed over
    std::int64_t wait_left = -1;   // ms of the current `wait` line still to pass; -1: not begun
    bool release_pending = false;  // a click's buttons are down; the next wait lets them go
    std::string name;              // the script file, for messages
};
Player player;

// Takes the current command as done and moves to the next.
void next_command() {
    ++player.pos;
    player.presses = 0;
    player.text_at = 0;
    player.wait_left = -1;
}

void take_shot(const Command& c) {
    std::string error;
    if (!write_png(c.text.c_str(), screen(), &error))
        fail_run("shot (" + player.name + " line " + std::to_string(c.line) + "): " + error);
}

// Plays the script in a wait for input until one input has been handed over
// or the deadline has come. Returns false when the script is used up.
bool play(std::int64_t deadline) {
    if (player.release_pending) {
        player.release_pending = false;
        buttons_changed(0);
        return true;
    }
    auto& cmds = player.script.commands;
    while (player.pos < cmds.size()) {
        const Command& c = cmds[player.pos];
        switch (c.op) {
            case Op::Shot:
                take_shot(c);
                next_command();
                break;
            case Op::Move:
                pointer_moved(c.x, c.y);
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
                key_arrived(c.code);
                if (++player.presses >= c.count) next_command();
                return true;
            case Op::Text: {
                auto ch = static_cast<std::uint8_t>(c.text[player.text_at]);
                key_arrived(keys::for_char(ch));
                if (++player.text_at >= c.text.size()) next_command();
                return true;
            }
            case Op::Alt:
                // Alt with the keypad number 0 types no character.
                next_command();
                if (c.code != 0) {
                    key_arrived(c.code);
                    return true;
                }
                break;
            case Op::Click:
                pointer_moved(c.x, c.y);
                buttons_changed(c.buttons);
                player.release_pending = true;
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
        if (!until_input) {
            // A delay: a click's buttons still come up, as a person's would,
            // but the script goes on only once the program waits for input.
            if (player.release_pending) {
                player.release_pending = false;
                buttons_changed(0);
            }
            if (deadline > virtual_now) virtual_now = deadline;
            return;
        }
        if (play(deadline)) return;
        if (Feeder f = feeder(); f && f()) return;
        fail_run("the input script has ended while the game waits for input");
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

bool start_text(std::string_view text, std::string_view name, std::string* error) {
    player = Player{};
    player.name = std::string(name);
    ParseError pe;
    if (!parse_script(text, &player.script, &pe)) {
        if (error) *error = "script " + player.name + " line " + std::to_string(pe.line) + ": " + pe.reason;
        player = Player{};
        return false;
    }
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
    if (opt.script.empty()) return start_text("", "(none)", error);
    std::ifstream in(opt.script, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read script '" + opt.script + "': " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read script '" + opt.script + "'";
        return false;
    }
    return start_text(text.str(), opt.script, error);
}

void stop() { player = Player{}; }

std::optional<unsigned> script_seed() { return player.script.seed; }

std::int64_t now_ms() { return virtual_now; }

}  // namespace plat::headless
