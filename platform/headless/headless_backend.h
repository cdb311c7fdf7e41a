// The headless backend: no window and no audio, a virtual clock, input from a
// script, screenshots as PNG files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace plat::headless {

// The largest script taken: a recording of some 5,000 matches. The script is
// held as its text, so this bounds what it costs in memory.
inline constexpr std::size_t MAX_SCRIPT_BYTES = 16u << 20;

// Reads and checks the script of opt (none: an empty script) and installs the
// backend. A script that cannot be read fails with "script FILE line N:
// reason" (or why the file cannot be opened: not a regular file or pipe,
// larger than MAX_SCRIPT_BYTES) in *error; so does a `shot` whose file would
// be one of opt.protected_files.
bool start(const BackendOptions& opt, std::string* error);
// The same with the script's text at hand; name stands for the file in messages.
bool start_text(std::string_view script, std::string_view name, std::string* error,
                const std::vector<std::string>& protected_files = {});
void stop();

// The seed of the running script's leading `seed N`, if it has one.
std::optional<unsigned> script_seed();

// The virtual clock in milliseconds. It starts at 0 and never runs backwards,
// not even over a new start().
std::int64_t now_ms();

}  // namespace plat::headless
