#include "platform/recorder.h"

#include "platform/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/backend.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/typed_letters.h"
#include "platform/language.h"

namespace plat::recorder {
namespace {

OutputFile out;

// The head of the keyboard buffer has been written already (it was seen by
// bioskey(1)); taking it must not write it again.
bool head_written = false;

// A password field is open; whether its placeholder has been announced.
bool secret_on = false;
bool secret_noted = false;

// Milliseconds the program has waited for input since the last input written.
std::int64_t waited = 0;

// The mouse buttons as the driver last reported them, and the wait that came
// before the press of the buttons now down (written with the click at the
// release).
int buttons_down = 0;
std::int64_t waited_before_press = 0;

// The backend's input, wrapped to measure how long the program waits.
Input* inner = nullptr;

struct MeasuredInput : Input {
    void wait(std::int64_t deadline, bool until_input) override {
        if (!until_input) {
            inner->wait(deadline, until_input);  // a delay: the replay makes it by itself
            return;
        }
        Clock* clock = backend().clock;
        std::int64_t before = clock->now_ms();
        inner->wait(deadline, until_input);
        std::int64_t after = clock->now_ms();
        if (after > before) waited += after - before;
    }
};
MeasuredInput measured;

void put(const std::string& line) {
    if (!out.is_open()) return;
    out.put(line + '\n');
}

// An input line, after the wait that came before it.
void put_input(std::int64_t wait_ms, const std::string& command) {
    if (wait_ms > 0) put("wait " + std::to_string(wait_ms));
    put(command);
}

// The names the scripts give keys, by the code each gives.
const std::map<std::uint16_t, std::string>& names() {
    static const auto table = [] {
        std::map<std::uint16_t, std::string> t;
        const char* named[] = {"Esc",  "F1",  "F2",    "F3",   "F4",   "F5",   "F6",
                               "F7",   "F8",  "F9",    "F10",  "F11",  "F12",  "Up",
                               "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End",
                               "Enter", "Space", "Backspace", "Tab"};
        for (const char* n : named)
            if (auto code = keys::named(n)) t.emplace(*code, n);
        for (char c = 'a'; c <= 'z'; ++c) t.emplace(*keys::named(std::string(1, c)), std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) t.emplace(*keys::named(std::string(1, c)), std::string(1, c));
        return t;
    }();
    return table;
}


// `text C` for a printable character that the script reads back as itself.
bool text_of(std::uint8_t ch, std::string* command) {
    if (ch < 32 || ch == 127) return false;
    std::string utf8 = cp866::to_utf8(std::string_view(reinterpret_cast<const char*>(&ch), 1));
    std::size_t i = 0;
    if (cp866::from_unicode(cp866::next_utf8(utf8, i)) != ch) return false;
    *command = "text " + utf8;
    return true;
}

void put_key(std::uint16_t code) {
    // A letter kept as two letters is two characters of a password.
    if (secret_on && plat::pair_letters(code).count == 2) {
        const std::uint16_t one = *keys::named(std::string(1, SECRET_PLACEHOLDER));
        put_key(one);
        put_key(one);
        return;
    }
    if (secret_on && (code & 0xFF) >= 32) {
        if (!secret_noted)
            put(std::string("# password field: each character typed is recorded as ") + SECRET_PLACEHOLDER);
        secret_noted = true;
        code = *keys::named(std::string(1, SECRET_PLACEHOLDER));
    }
    std::string command = key_command(code);
    // A comment line of key_command comes first, then the wait, then the key.
    std::size_t nl = command.rfind('\n');
    if (nl != std::string::npos) {
        put(command.substr(0, nl));
        command = command.substr(nl + 1);
    }
    if (command.empty()) return;
    put_input(waited, command);
    waited = 0;
}

}  // namespace

bool start(const char* path, std::string* error) {
    stop();
    if (!out.open(path, in_lang<const char*>("сценарий ввода", "recording"))) {
        if (error) *error = out.failure();
        return false;
    }
    head_written = false;
    waited = 0;
    buttons_down = 0;
    waited_before_press = 0;
    Backend b = backend();
    if (b.input && b.input != &measured) {
        inner = b.input;
        b.input = &measured;
        install(b);
    }
    return true;
}

bool stop(std::string* failure) {
    if (inner && backend().input == &measured) {
        Backend b = backend();
        b.input = inner;
        install(b);
    }
    inner = nullptr;
    bool ok = out.close();
    if (!ok && failure) *failure = out.failure();
    out = OutputFile{};
    return ok;
}

bool on() { return out.is_open(); }

void secret(bool on) {
    secret_on = on;
    secret_noted = false;
}

void write_line(std::string_view line) { put(std::string(line)); }

std::string key_command(std::uint16_t code) {
    const auto scan = static_cast<std::uint8_t>(code >> 8);
    const auto ch = static_cast<std::uint8_t>(code & 0xFF);
    if (auto it = names().find(code); it != names().end()) return "key " + it->second;
    if (scan == 0) return ch ? "alt " + std::to_string(ch) : "# key code 0x0000 has no command";
    // A letter typed that the game keeps as two: the script types it again.
    if (const char32_t typed = plat::pair_char(code)) return "text " + cp866::utf8_of(typed);
    std::string text;
    if (keys::for_char(ch) == code && text_of(ch, &text)) return text;

    // No command gives this code: the game tells commands by the scan code
    // and takes characters only in its fields, so keep what matters of it.
    char note[64];
    std::snprintf(note, sizeof note, "# key code 0x%04X given as the nearest command", code);
    for (const auto& [named, name] : names())
        if ((named >> 8) == scan) return std::string(note) + "\nkey " + name;
    if (text_of(ch, &text)) return std::string(note) + "\n" + text;
    if (ch) return std::string(note) + "\nalt " + std::to_string(ch);
    return std::string(note) + "\n";
}

void key_peeked(std::uint16_t code) {
    if (!out.is_open() || head_written) return;
    head_written = true;
    put_key(code);
}

void key_taken(std::uint16_t code) {
    if (out.is_open() && !head_written) put_key(code);
    head_written = false;
}

void keys_flushed() { head_written = false; }

void buttons_read(int buttons, int x, int y) {
    if (!out.is_open()) {
        buttons_down = 0;
        return;
    }
    buttons &= 3;
    if (buttons != 0) {
        if (buttons_down == 0) {
            waited_before_press = waited;
            waited = 0;
        }
        buttons_down = buttons;
        return;
    }
    if (buttons_down == 0) return;
    std::string command = "click " + std::to_string(x) + " " + std::to_string(y);
    if (buttons_down == 2) command += " right";
    else if (buttons_down == 3) command += " both";
    buttons_down = 0;
    put_input(waited_before_press, command);
    waited_before_press = 0;
}

}  // namespace plat::recorder
