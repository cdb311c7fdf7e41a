/*
 * Wraps a stdio file so that the first error sticks: once put() has failed, later writes are
 * skipped, and close() and failure() still report it until the next open().
 */
#include "platform/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/language.h"

namespace plat {

bool OutputFile::open(const char* name, const char* kind) {
    if (file) close();
    path = name;
    // Only the pointer is kept, so kind must stay valid as long as failure() may be called.
    what = kind;
    error = 0;
    file = std::fopen(name, "w");
    if (!file) error = errno ? errno : EIO;
    return file != nullptr;
}

void OutputFile::put(std::string_view bytes) {
    if (!file || error) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fflush(file) != 0)
        error = errno ? errno : EIO;
}

bool OutputFile::close() {
    if (!file) return error == 0;
    if (std::fclose(file) != 0 && !error) error = errno ? errno : EIO;
    file = nullptr;
    return error == 0;
}

std::string OutputFile::failure() const {
    return lang_format("не удалось записать %s '%s': %s", "cannot write %s '%s': %s", what, path.c_str(),
                       std::strerror(error));
}

}  // namespace plat
