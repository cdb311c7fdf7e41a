#include "platform/paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace plat {
namespace fs = std::filesystem;

namespace {

// Where a write to `path` lands: every symbolic link on the way followed,
// the last one too when its target does not exist yet.
fs::path landing(fs::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40; ++hops) {
        fs::path absolute = fs::absolute(path, ec);
        if (ec) return path;
        fs::path parent = fs::weakly_canonical(absolute.parent_path(), ec);
        if (ec) return absolute.lexically_normal();
        fs::path full = parent / absolute.filename();
        if (!fs::is_symlink(fs::symlink_status(full, ec))) return full.lexically_normal();
        fs::path target = fs::read_symlink(full, ec);
        if (ec) return full;
        path = target.is_absolute() ? target : parent / target;
    }
    return path;
}

bool same_inode(const fs::path& a, const fs::path& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    fs::path la = landing(a), lb = landing(b);
    if (la == lb || same_inode(la, lb)) return true;
    // One name in one directory reached by two paths (a bind mount of the
    // directory, which no path resolution can see): the file need not
    // exist yet for the two to be one.
    return la.filename() == lb.filename() && same_inode(la.parent_path(), lb.parent_path());
}

bool names_one_of(const std::string& path, const std::vector<std::string>& files) {
    for (const std::string& name : files)
        if (same_file(path, name)) return true;
    return false;
}

}  // namespace plat
