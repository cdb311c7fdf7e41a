#include "platform/dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/language.h"

namespace plat {

#ifdef __EMSCRIPTEN__
// In the browser the page holds a lock of its own on the storage before the
// program starts, and one program is all a page runs.
LockResult lock_directory(const char*, std::string*) { return LockResult::Held; }
#else
namespace {
int held_fd = -1;
}

LockResult lock_directory(const char* name, std::string* reason) {
    if (held_fd >= 0) return LockResult::Held;
    int fd = ::open(name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    int e = errno;
    // A lock file of another user's, readable but not writable, still locks.
    if (fd < 0 && (e == EACCES || e == EROFS)) {
        fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno != ENOENT) e = errno;
    }
    if (fd < 0) {
        if ((e == EROFS || e == EACCES) && ::access(".", W_OK) != 0) return LockResult::Held;
        if (reason) *reason = lang_format("не удалось открыть %s: %s", "cannot open %s: %s", name, std::strerror(e));
        return LockResult::Failed;
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        e = errno;
        if (e == EINTR) continue;
        ::close(fd);
        if (e == EWOULDBLOCK) return LockResult::Busy;
        if (reason)
            *reason = lang_format("не удалось заблокировать %s: %s", "cannot lock %s: %s", name, std::strerror(e));
        return LockResult::Failed;
    }
    held_fd = fd;  // kept open, and so locked, until the process ends
    return LockResult::Held;
}
#endif

}  // namespace plat
