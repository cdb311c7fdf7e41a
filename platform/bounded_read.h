// Reading a whole file with a limit on its size, so that no input (a link
// to /dev/zero, a FIFO nobody writes, a sparse file of gigabytes) can make
// the program block at opening or grow without end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

enum class FileKinds {
    RegularOnly,     // data files: nothing but a regular file
    RegularOrPipe,   // inputs a shell may hand over as a pipe (`<(...)`)
};

// Reads all of `name` into *bytes. False when it cannot be opened, is not of
// the kinds allowed, holds more than `limit` bytes or cannot be read; then
// *reason (when given) says why in a few words: the system's reason for a
// failed open or read, "not a regular file", "is a directory" or "larger
// than N bytes".
bool read_file_bounded(const char* name, std::size_t limit, FileKinds kinds,
                       std::vector<unsigned char>* bytes, std::string* reason = nullptr);

}  // namespace plat
