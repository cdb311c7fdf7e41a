// A libFuzzer program over one entry function (QOR_FUZZ_ENTRY).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return QOR_FUZZ_ENTRY(data, size);
}
