// Writing a whole file the user named (a screenshot) so that a failure
// leaves the path as it was: a regular file (or a new one) is written beside
// its place and renamed onto it, so the old file stays until the new one is
// whole; anything else (a device, a pipe) is written in place and never
// removed. Through a symbolic link the file it points at is written, and the
// link stays.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The file a write to `path` reaches: the end of its chain of symbolic links
// (which may not exist yet), else `path` itself.
std::string link_target(const char* path);

// True when the bytes are all in the file; else false with the errno of
// the step that failed in *error.
bool put_file(const char* path, std::string_view bytes, int* error);

}  // namespace plat
