/*
 * Decodes the embedded PNG to RGBA in memory and lends the pixels to a temporary SDL surface for
 * the window's icon.
 */
#include "platform/sdl/icon.h"

#include <SDL.h>
#include <png.h>

#include <vector>

#include "window_icon.h"

namespace plat::sdl {

void set_icon(SDL_Window* window) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, WINDOW_ICON_PNG, sizeof WINDOW_ICON_PNG)) return;
    // Must precede the size and stride macros, which depend on it: four bytes a pixel, so 32x32
    // needs 4096.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return;
    }
    // The surface borrows the pixels, so the vector must outlive it.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
        static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);  // SDL copies the pixels
    SDL_FreeSurface(icon);
}

}  // namespace plat::sdl
