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

}  // namespace

bool names_one_of(const std::string& path, const std::vector<std::string>& files) {
    if (path.empty()) return false;
    fs::path where = landing(path);
    struct stat out_st {};
    bool exists = ::stat(where.c_str(), &out_st) == 0;
    for (const std::string& name : files) {
        fs::path file = landing(name);
        if (where == file) return true;
        struct stat st {};
        if (exists && ::stat(file.c_str(), &st) == 0 && st.st_dev == out_st.st_dev &&
            st.st_ino == out_st.st_ino)
            return true;
    }
    return false;
}

}  // namespace plat
