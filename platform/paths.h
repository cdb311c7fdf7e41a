// Whether a path the user gives for an output names one of the program's own
// files, or another file of the same run, however it is spelt: through "..",
// through symbolic links (also one whose target does not exist yet), as
// another name of the same file (a hard link), or through a bind mount of
// the file or of its directory.
#pragma once

#include <string>
#include <vector>

namespace plat {

// True when `a` and `b` are, or would be once written, the same file.
bool same_file(const std::string& a, const std::string& b);

// True when writing `path` would write one of `files` (names in the current
// directory), whether they exist now or not.
bool names_one_of(const std::string& path, const std::vector<std::string>& files);

}  // namespace plat
