// The windowed backend: an SDL2 window, its keyboard and mouse, SDL audio.
#pragma once

#include <optional>
#include <string>

#include "platform/backend.h"

namespace plat::sdl {

bool start(const BackendOptions& opt, std::string* error);
void stop();
std::optional<WindowPlace> window_place();

}  // namespace plat::sdl
