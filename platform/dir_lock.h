// One game at a time in a directory: an advisory lock on a lock file there,
// held from the moment it is taken until the process ends. The kernel lets
// go of it when the process dies however it dies, so no stale lock can ever
// keep a later start out.
//
// The lock holds the directory, not a name: a lock file removed or replaced
// under a running game (a clean-up of stale locks, a restore, a sync tool)
// would let a second game in beside it. So the lock is taken on the file the
// directory names at that moment, and checked again before every save.
#pragma once

#include <string>

namespace plat {

enum class LockResult {
    Held,    // this process holds the lock now
    Busy,    // another process holds it
    Failed,  // the lock file could not be opened or locked; *reason says why
};

// Takes the lock on the file `name` (made when missing, the user's own:
// mode 0600) in the current directory, without waiting. A directory in which
// this process can create nothing (read-only, or another user's) needs no
// lock: nothing can be saved there, so nothing can be lost; that counts as
// Held. Taking the lock again while it is held gives Held.
LockResult lock_directory(const char* name, std::string* reason);

// Whether this process still holds the directory: true when the file the
// directory names is the one it locked, or, when that file was removed or
// replaced, once the lock on the new one is taken again (Held). False when
// another process holds the file the directory names now, or the lock
// cannot be taken again. *relocked tells whether the lock had been lost in
// between (and another program may have written meanwhile). True, and never
// relocked, for a process that took no lock.
bool directory_still_locked(bool* relocked);

}  // namespace plat
