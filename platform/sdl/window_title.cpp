#include "platform/sdl/window_title.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>

namespace plat::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The title in Latin-1, the dash as a hyphen and "?" for what else it
// cannot hold.
std::string latin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        std::uint32_t c = b;
        std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        if (n > 1) {
            c = b & (0x7F >> n);
            for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        out += c < 0x100 ? static_cast<char>(c) : c == 0x2014 ? '-' : '?';
        i += n;
    }
    return out;
}

void set_x11_title(Display* d, ::Window w, const std::string& utf8) {
    const Atom utf8_string = XInternAtom(d, "UTF8_STRING", False);
    const auto* text = reinterpret_cast<const unsigned char*>(utf8.data());
    const int length = static_cast<int>(utf8.size());
    for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        XChangeProperty(d, w, XInternAtom(d, name, False), utf8_string, 8, PropModeReplace, text, length);
    const std::string old = latin1(utf8);
    const auto* old_text = reinterpret_cast<const unsigned char*>(old.data());
    for (Atom a : {XA_WM_NAME, XA_WM_ICON_NAME})
        XChangeProperty(d, w, a, XA_STRING, 8, PropModeReplace, old_text, static_cast<int>(old.size()));
    XFlush(d);
}
#endif

}  // namespace

void set_window_title(SDL_Window* window, const std::string& utf8) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // On X the title goes past SDL, which on a title it cannot convert also
    // loses the memory of the conversion.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        set_x11_title(info.info.x11.display, info.info.x11.window, utf8);
        return;
    }
#endif
    SDL_SetWindowTitle(window, utf8.c_str());
}

}  // namespace plat::sdl
