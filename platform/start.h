// Choosing and starting the backend, once, at program start.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plat {

struct BackendOptions {
    bool headless = false;
    std::string script;     // headless: the input script (empty: none)
    bool fullscreen = false;
    bool sound = true;      // false: the speaker stays silent
    // Files no output of the backend (a script's screenshot) may write.
    std::vector<std::string> protected_files;
};

// Starts the backend and installs it; on failure returns false with a
// one-line reason in *error.
bool start_backend(const BackendOptions& opt, std::string* error);
// The seed the input script asks for (its `seed` line), if any.
std::optional<unsigned> script_seed();
// Shows a message in a small window of its own, for a program started from
// a desktop menu with no terminal to read; does nothing where no window can
// be shown.
void show_message_box(const std::string& title, const std::string& message);
// Closes the window and the audio device, if any.
void stop_backend();

}  // namespace plat
