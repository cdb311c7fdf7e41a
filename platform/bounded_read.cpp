#include "platform/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/language.h"

namespace plat {
namespace {

bool fail(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return false;
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool read_file_bounded(const char* name, std::size_t limit, FileKinds kinds,
                       std::vector<unsigned char>* bytes, std::string* reason) {
    bytes->clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    Fd f{::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (f.fd < 0) return fail(reason, std::strerror(errno));
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return fail(reason, std::strerror(errno));
    bool pipe = S_ISFIFO(st.st_mode);
    if (S_ISDIR(st.st_mode)) return fail(reason, in_lang<std::string>("это каталог", "is a directory"));
    if (!S_ISREG(st.st_mode) && !(pipe && kinds == FileKinds::RegularOrPipe))
        return fail(reason, in_lang<std::string>("не обычный файл", "not a regular file"));
    std::string too_large = lang_format("больше %zu байт", "larger than %zu bytes", limit);
    if (!pipe && static_cast<unsigned long long>(st.st_size) > limit)
        return fail(reason, too_large);
    // From here a pipe's reads wait for its writer, as a reader expects.
    int flags = ::fcntl(f.fd, F_GETFL);
    if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(reason, std::strerror(errno));
    if (!pipe) bytes->reserve(static_cast<std::size_t>(st.st_size));
    unsigned char chunk[65536];
    for (;;) {
        ssize_t k = ::read(f.fd, chunk, sizeof chunk);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) {
            int e = errno;
            bytes->clear();
            return fail(reason, std::strerror(e));
        }
        if (k == 0) return true;
        // A file that grows while it is read is held to the same limit.
        if (bytes->size() + static_cast<std::size_t>(k) > limit) {
            bytes->clear();
            bytes->shrink_to_fit();
            return fail(reason, too_large);
        }
        bytes->insert(bytes->end(), chunk, chunk + k);
    }
}

}  // namespace plat
