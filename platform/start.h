// Choosing and starting the backend, once, at program start.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/window_place.h"

namespace plat {

struct BackendOptions {
    bool headless = false;
    std::string script;     // headless: the input script (empty: none)
    bool fullscreen = false;
    bool sound = true;      // false: the speaker stays silent
    int volume = 100;       // the speaker's loudness, 0..100 of its full level
    // The window's size and position to open it with (fullscreen above
    // decides the full screen); none: the default size, centred.
    std::optional<WindowPlace> place;
    // Files no output of the backend (a script's screenshot) may write.
    std::vector<std::string> protected_files;
};

// Starts the backend and installs it; on failure returns false with a
// one-line reason in *error.
bool start_backend(const BackendOptions& opt, std::string* error);
// The seed the input script asks for (its `seed` line), if any.
std::optional<unsigned> script_seed();
// Closes the window and the audio device, if any.
void stop_backend();
// Where the window was when it last closed; none when no window was shown.
std::optional<WindowPlace> window_place();

}  // namespace plat
