// Whether a path the user gives for an output names one of the program's own
// files, however it is spelt: through "..", through symbolic links (also
// one whose target does not exist yet), or as another name of the same file
// (a hard link).
#pragma once

#include <string>
#include <vector>

namespace plat {

// True when writing `path` would write one of `files` (names in the current
// directory), whether they exist now or not.
bool names_one_of(const std::string& path, const std::vector<std::string>& files);

}  // namespace plat
