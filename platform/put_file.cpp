/*
 * Follows the path's links to a target, then lets stat choose the way of writing. A missing or
 * regular target is replaced by a temporary that takes its name only after mode, write and close
 * have succeeded; other kinds are opened and written directly. The failing step's errno is carried
 * past clean-up to the caller.
 */
#include "platform/put_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/write_all.h"

namespace plat {

std::string link_target(const char* path) {
    std::string where = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(where.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return where;
        char buf[4096];
        ssize_t n = ::readlink(where.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return where;
        std::string link(buf, static_cast<std::size_t>(n));
        if (link[0] == '/') {
            where = link;
        } else {
            // A relative link counts from the directory holding it: "/a/b" pointing to "c" becomes
            // "/a/c".
            std::string::size_type slash = where.rfind('/');
            where = (slash == std::string::npos ? std::string() : where.substr(0, slash + 1)) + link;
        }
    }
    return where;
}

namespace {

bool fail(int* error) {
    // EIO stands in for a zero errno, so a reported failure never reads as 0.
    if (error) *error = errno ? errno : EIO;
    return false;
}

bool write_in_place(const std::string& where, std::string_view bytes, int* error) {
    int fd = ::open(where.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(error);
    bool ok = write_all(fd, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Saved because close may overwrite it.
    int e = errno;
    if (::close(fd) != 0 && ok) return fail(error);
    if (!ok) {
        errno = e;
        return fail(error);
    }
    return true;
}

}  // namespace

bool put_file(const char* path, std::string_view bytes, int* error) {
    const std::string where = link_target(path);
    struct stat st {};
    const bool exists = ::stat(where.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return write_in_place(where, bytes, error);

    // The same directory keeps the rename within one file system, which rename requires.
    std::string temp = where + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(error);
    // A new file has the mode any file of the user's gets; a file replaced
    // keeps its own.
    mode_t mode = exists ? (st.st_mode & 07777) : [] {
        // umask is read by setting it, so it is put back at once; 022 gives mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    bool ok = ::fchmod(fd, mode) == 0 &&
              write_all(fd, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && ::rename(temp.c_str(), where.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (ok) return true;
    ::unlink(temp.c_str());  // our own temporary, never the path given
    errno = e;
    return fail(error);
}

}  // namespace plat
