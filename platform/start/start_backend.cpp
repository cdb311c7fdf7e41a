/*
 * Forwards the program's backend calls to the page under Emscripten, fixed at compile time, and
 * otherwise to the headless or SDL backend, whichever opt.headless picked at start.
 */
#include "platform/start.h"

#ifdef __EMSCRIPTEN__
// In the browser the page is the only screen there is.
#include "platform/web/web_backend.h"

namespace plat {

bool start_backend(const BackendOptions& opt, std::string* error) { return web::start(opt, error); }

std::optional<unsigned> script_seed() { return std::nullopt; }

bool backends_keep_settings() { return true; }

void stop_backend() { web::stop(); }

std::optional<WindowPlace> window_place() { return std::nullopt; }

}  // namespace plat
#else
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"

namespace plat {
namespace {
// False until start_backend runs, so an earlier stop_backend or window_place goes to the SDL
// backend.
bool headless_running = false;
}

bool start_backend(const BackendOptions& opt, std::string* error) {
    // Set before the start is tried, so that even after a failed start stop_backend reaches the
    // backend that was attempted.
    headless_running = opt.headless;
    return opt.headless ? headless::start(opt, error) : sdl::start(opt, error);
}

std::optional<unsigned> script_seed() {
    return headless_running ? headless::script_seed() : std::nullopt;
}

bool backends_keep_settings() { return false; }

void stop_backend() {
    if (headless_running) headless::stop();
    else sdl::stop();
}

std::optional<WindowPlace> window_place() { return headless_running ? std::nullopt : sdl::window_place(); }

}  // namespace plat
#endif
