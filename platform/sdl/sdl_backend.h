// The windowed backend: an SDL2 window, its keyboard and mouse, SDL audio.
#pragma once

#include <string>

#include "platform/start.h"

namespace plat::sdl {

bool start(const BackendOptions& opt, std::string* error);
void stop();
// A message box with an OK button (SDL's own, which needs no running window).
void message_box(const std::string& title, const std::string& message);

}  // namespace plat::sdl
