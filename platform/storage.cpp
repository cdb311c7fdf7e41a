/*
 * Holds one replaceable flush callback; with none set, flushing reports success.
 */
#include "platform/storage.h"

namespace plat {
namespace {
StorageFlusher flusher = nullptr;
}

bool flush_storage() { return flusher ? flusher() : true; }

void set_storage_flusher(StorageFlusher f) { flusher = f; }

}  // namespace plat
