/*
 * Encodes a screen surface as an indexed PNG through libpng's simplified write API. The palette
 * becomes a 16-entry colour map, the picture is built in memory, and put_file takes the finished
 * bytes. Each failure goes through one lambda, which words it with the path and returns false.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include "platform/language.h"
#include "platform/put_file.h"

namespace plat {

bool write_png(const char* path, const Surface& s, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = lang_format("не удалось записать '%s': %s", "cannot write '%s': %s", path, why.c_str());
        return false;
    };

    png_byte colormap[16 * 3];
    for (int i = 0; i < 16; ++i) {
        std::uint32_t rgb = hw_rgb(s.palette[i]);
        // The colour is taken as 0xRRGGBB and stored red first: 0x00AA55 gives the bytes 00, AA,
        // 55.
        colormap[i * 3] = static_cast<png_byte>(rgb >> 16);
        colormap[i * 3 + 1] = static_cast<png_byte>(rgb >> 8);
        colormap[i * 3 + 2] = static_cast<png_byte>(rgb);
    }

    png_image image;
    // The zeroed struct has no libpng state and an empty message, which the fallback texts below
    // test for.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_W;
    image.height = SCREEN_H;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;

    // Encoded whole first, so that nothing is written of a picture that
    // cannot be made.
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, s.px.data(), SCREEN_W, colormap)) {
        std::string message = image.message;
        png_image_free(&image);
        return fail(message.empty() ? "PNG encoding failed" : message);
    }
    std::string bytes(size, '\0');
    int ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, s.px.data(), SCREEN_W, colormap);
    std::string message = image.message;
    png_image_free(&image);
    if (!ok) return fail(message.empty() ? "PNG encoding failed" : message);
    // The second call sets size to the bytes it really wrote.
    bytes.resize(size);
    int e = 0;
    if (!put_file(path, bytes, &e)) return fail(std::strerror(e));
    return true;
}

}  // namespace plat
