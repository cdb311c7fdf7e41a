// The window's icon, the game's picture carried in the program.
#pragma once

struct SDL_Window;

namespace plat::sdl {

// Gives the window its icon; a picture that cannot be decoded leaves the
// window without one.
void set_icon(SDL_Window* window);

}  // namespace plat::sdl
