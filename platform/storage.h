// Storage that keeps files somewhere other than the file system the program
// writes to (the browser's database under the web build) is brought up to
// date here. Code that makes its files durable calls flush_storage() where a
// disk would have them synced.
#pragma once

namespace plat {

// Copies the game directory's files to where they outlast the program; true
// when written (and when there is nothing beyond the file system itself).
bool flush_storage();

using StorageFlusher = bool (*)();
// Installed by a backend whose files need it; nullptr: flush_storage does nothing.
void set_storage_flusher(StorageFlusher f);

}  // namespace plat
