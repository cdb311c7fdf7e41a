/*
 * Ends a fuzz run by printing the failed property and aborting.
 */
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_entries.h"

namespace qor_fuzz {

void fail(const char* what) {
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

}  // namespace qor_fuzz
