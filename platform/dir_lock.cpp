#include "platform/dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/language.h"

namespace plat {

#ifdef __EMSCRIPTEN__
// In the browser the page holds a lock of its own on the storage before the
// program starts, and one program is all a page runs.
LockResult lock_directory(const char*, std::string*) { return LockResult::Held; }
bool directory_still_locked(bool* relocked) {
    *relocked = false;
    return true;
}
#else
namespace {

int held_fd = -1;
std::string held_name;  // empty: no lock taken (or none needed)

// True when the directory names, under `name`, the very file open on fd.
bool names_this_file(const char* name, int fd) {
    struct stat named {}, open_st {};
    return ::lstat(name, &named) == 0 && ::fstat(fd, &open_st) == 0 && named.st_dev == open_st.st_dev &&
           named.st_ino == open_st.st_ino;
}

// Opens and locks the file `name` names now; the file is checked after the
// lock, since it may be removed or replaced between the open and the lock:
// then the lock is taken again on the new one.
LockResult take(const char* name, std::string* reason, int* out_fd) {
    for (int tries = 0; tries < 100; ++tries) {
        int fd = ::open(name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        int e = errno;
        // A lock file of another user's, readable but not writable, still locks.
        if (fd < 0 && (e == EACCES || e == EROFS)) {
            fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0 && errno != ENOENT) e = errno;
        }
        if (fd < 0) {
            if ((e == EROFS || e == EACCES) && ::access(".", W_OK) != 0) return LockResult::Held;
            if (reason)
                *reason = lang_format("не удалось открыть %s: %s", "cannot open %s: %s", name, std::strerror(e));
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
        if (!names_this_file(name, fd)) {
            ::close(fd);
            continue;
        }
        // A lock file left readable by an older program: anyone who can read
        // it could hold a shared lock and keep the owner's game out.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        *out_fd = fd;
        return LockResult::Held;
    }
    if (reason)
        *reason = lang_format("не удалось заблокировать %s: файл всё время заменяют",
                              "cannot lock %s: the file keeps being replaced", name);
    return LockResult::Failed;
}

}  // namespace

LockResult lock_directory(const char* name, std::string* reason) {
    if (held_fd >= 0) return LockResult::Held;
    int fd = -1;
    LockResult r = take(name, reason, &fd);
    if (r == LockResult::Held && fd >= 0) {
        held_fd = fd;  // kept open, and so locked, until the process ends
        held_name = name;
    }
    return r;
}

bool directory_still_locked(bool* relocked) {
    *relocked = false;
    if (held_fd < 0 || names_this_file(held_name.c_str(), held_fd)) return true;
    // The file locked is no longer the directory's: its lock keeps nobody out.
    int fd = -1;
    if (take(held_name.c_str(), nullptr, &fd) != LockResult::Held || fd < 0) return false;
    ::close(held_fd);
    held_fd = fd;
    *relocked = true;
    return true;
}
#endif

}  // namespace plat
