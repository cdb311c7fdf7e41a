// The headless backend: no window and no audio, a virtual clock, input from a
// script, screenshots as PNG files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/start.h"

namespace plat::headless {

// Reads and checks the script of opt (none: an empty script) and installs the
// backend. A script that cannot be read fails with "script FILE line N:
// reason" (or why the file cannot be opened) in *error.
bool start(const BackendOptions& opt, std::string* error);
// The same with the script's text at hand; name stands for the file in messages.
bool start_text(std::string_view script, std::string_view name, std::string* error);
void stop();

// The seed of the running script's leading `seed N`, if it has one.
std::optional<unsigned> script_seed();

// The virtual clock in milliseconds. It starts at 0 and never runs backwards,
// not even over a new start().
std::int64_t now_ms();

}  // namespace plat::headless
