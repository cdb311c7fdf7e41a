// The headless backend: no window and no audio, a virtual clock, input from a
// script, screenshots as PNG files.
#pragma once

#include <string>

#include "platform/start.h"

namespace plat::headless {

bool start(const BackendOptions& opt, std::string* error);
void stop();

}  // namespace plat::headless
