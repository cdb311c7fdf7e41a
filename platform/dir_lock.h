// One game at a time in a directory: an advisory lock on a lock file there,
// held from the moment it is taken until the process ends. The kernel lets
// go of it when the process dies however it dies, so no stale lock can ever
// keep a later start out.
#pragma once

#include <string>

namespace plat {

enum class LockResult {
    Held,    // this process holds the lock now
    Busy,    // another process holds it
    Failed,  // the lock file could not be opened or locked; *reason says why
};

// Takes the lock on the file `name` (made when missing) in the current
// directory, without waiting. A directory in which this process can create
// nothing (read-only, or another user's) needs no lock: nothing can be
// saved there, so nothing can be lost; that counts as Held. Taking the lock
// again while it is held gives Held.
LockResult lock_directory(const char* name, std::string* reason);

}  // namespace plat
