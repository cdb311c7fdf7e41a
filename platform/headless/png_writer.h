// Screenshots: the screen surface as a 640 x 350 PNG in the colours its
// palette shows (palette indices kept, one PLTE entry per index).
#pragma once

#include <string>

#include "platform/surface.h"

namespace plat {

// Writes s to path (relative paths from the current directory). On failure
// returns false with a one-line reason naming the file in *error.
bool write_png(const char* path, const Surface& s, std::string* error);

}  // namespace plat
