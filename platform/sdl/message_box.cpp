#include <SDL.h>

#include "platform/sdl/sdl_backend.h"

namespace plat::sdl {

// Where no display is reachable SDL gives up at once and nothing is shown;
// the same message is on the terminal in any case.
void message_box(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace plat::sdl
