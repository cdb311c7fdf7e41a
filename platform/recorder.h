// The run recorder (--record FILE): writes every input the program takes, in
// the language of the input scripts, so that `qor --headless --script FILE`
// plays the same game again.
//
// What is written, one line each as it happens (and flushed):
// - a key when the program first sees it: bioskey(1) reporting it at the head
//   of the buffer, or bioskey(0) taking it. A key dropped unseen by
//   flush_keys() had no effect and is left out; a key seen and then dropped
//   (a message window that closes on any key leaves it in the buffer) is kept,
//   since seeing it ended a wait.
// - a click when the mouse driver's position call reports the buttons up again
//   after they were down: the buttons of the last reading before the release
//   and the position at the release, which is what the game acts on.
// - before each of those, `wait MS` with the milliseconds the program spent
//   waiting for input since the input before (none when it did not wait), so
//   that what blinks meanwhile blinks alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::recorder {

// Starts recording into the file (created anew). Call it once the backend is
// installed: the recorder measures the waits through the backend's input.
bool start(const char* path, std::string* error);
// Stops recording and closes the file; false when a write to it failed,
// with "cannot write KIND 'PATH': REASON" in *failure.
bool stop(std::string* failure = nullptr);
bool on();

// Writes a line of its own as it is (the seed line).
void write_line(std::string_view line);

// The script command that gives this key code again: `key NAME`, `alt N` or
// `text C`. A code no command gives exactly gets the nearest one (the named
// key of its scan code, else its character) after a comment line saying so.
std::string key_command(std::uint16_t code);

// While a password field is open (secret on), every key that types a
// character (code 32 and up) is written as the placeholder `key x` after a
// comment line saying so, never as itself: a recording keeps no password.
// A replay then types a password of x's of the same length.
inline constexpr char SECRET_PLACEHOLDER = 'x';
void secret(bool on);

// Hooks of the keyboard service and the mouse driver.
void key_peeked(std::uint16_t code);  // bioskey(1) reported this key
void key_taken(std::uint16_t code);   // bioskey(0) took it
void keys_flushed();                  // the buffer was emptied
void buttons_read(int buttons, int x, int y);  // the driver's function 3 answered

}  // namespace plat::recorder
