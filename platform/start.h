// Choosing and starting the backend, once, at program start.
#pragma once

#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/window_place.h"

namespace plat {

// Starts the backend and installs it; on failure returns false with a
// one-line reason in *error.
bool start_backend(const BackendOptions& opt, std::string* error);
// The seed the input script asks for (its `seed` line), if any.
std::optional<unsigned> script_seed();
// Whether this build's backends keep the player's settings themselves (the
// page, in the browser's storage), so that the program keeps no settings
// file of its own; known before any backend starts.
bool backends_keep_settings();
// Closes the window and the audio device, if any.
void stop_backend();
// Where the window was when it last closed; none when no window was shown.
std::optional<WindowPlace> window_place();

}  // namespace plat
