// The least a windowed SDL2 program does: open a window, present one frame,
// wait for events. The yardstick for the game's start-up time and memory.
//
//   bare_sdl [SECONDS] [--no-accel] [--size WxH]   (default 2 s, 640x480)
//
// By default SDL backs the window surface with its accelerated (GL)
// framebuffer; --no-accel turns that off, as the game's backend does.
// --size opens the window at the game's size, so that the two present the
// same number of pixels.
//
// Prints first_present_realtime_ns (CLOCK_REALTIME at the first present)
// and vm_hwm_kb (peak resident memory) before it leaves.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

long long realtime_ns() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long vm_hwm_kb() {
    std::ifstream in("/proc/self/status");
    for (std::string l; std::getline(in, l);)
        if (l.rfind("VmHWM:", 0) == 0) return std::strtol(l.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 2.0;
    int width = 640, height = 480;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-accel") == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "bare_sdl: --size WxH\n");
                return 2;
            }
        } else {
            seconds = std::atof(argv[i]);
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* w = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, 0);
    // The window's own surface, as the game's backend draws: no renderer,
    // no GL.
    SDL_Surface* surf = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!surf) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surf, nullptr, SDL_MapRGB(surf->format, 0, 128, 0));
    // Not one colour, so that a watcher of the window tells it from a blank one.
    SDL_Rect box{100, 100, 200, 100};
    SDL_FillRect(surf, &box, SDL_MapRGB(surf->format, 255, 255, 255));
    SDL_UpdateWindowSurface(w);
    std::printf("first_present_realtime_ns %lld\n", realtime_ns());
    std::fflush(stdout);
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000);
    while (SDL_GetTicks() < end) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100) && e.type == SDL_QUIT) break;
    }
    std::printf("vm_hwm_kb %ld\n", vm_hwm_kb());
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
