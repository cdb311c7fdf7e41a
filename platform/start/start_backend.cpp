#include "platform/start.h"

#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"

namespace plat {
namespace {
bool headless_running = false;
}

bool start_backend(const BackendOptions& opt, std::string* error) {
    headless_running = opt.headless;
    return opt.headless ? headless::start(opt, error) : sdl::start(opt, error);
}

std::optional<unsigned> script_seed() {
    return headless_running ? headless::script_seed() : std::nullopt;
}

void stop_backend() {
    if (headless_running) headless::stop();
    else sdl::stop();
}

}  // namespace plat
