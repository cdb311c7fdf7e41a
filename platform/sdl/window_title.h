// The window's title, in any characters.
#pragma once

#include <string>

struct SDL_Window;

namespace plat::sdl {

// Names the window (UTF-8). On X the name goes out as UTF-8 whatever the
// program's locale (SDL converts it through the locale, and the program runs
// in the C locale, which would drop every title beyond ASCII), and in
// Latin-1 for the older tools that read only that.
void set_window_title(SDL_Window* window, const std::string& utf8);

}  // namespace plat::sdl
