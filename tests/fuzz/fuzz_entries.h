// The entry functions of the fuzz targets, one per reader of outside input.
// The libFuzzer programs call them for every input; the regression test
// replays the saved inputs through the same functions in the normal build.
// Each returns 0, and stops the program (abort) when a property of its
// reader fails, so that the fuzzer records the input as a finding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor_fuzz {

// The records file as the disk holds it, read by read_sav; what it accepts
// must write back (sav_text) to a file read as the same table. An input
// starting with '#' is instead a table of ten records, written with sav_text
// and read back: whatever the table holds, the file must be accepted.
int sav(const std::uint8_t* data, std::size_t size);
// The help file as the disk holds it, read into the help lines.
int help(const std::uint8_t* data, std::size_t size);
// Four bytes of a position, then cards.pic as the disk holds it: the pictures
// are read and every one is put on the screen there with every operation,
// and so is the rest of the input taken as a block.
int pictures(const std::uint8_t* data, std::size_t size);
// The keyed sum of the bytes, through the stream and over the buffer alike,
// and the bytes read as a sum file.
int sums(const std::uint8_t* data, std::size_t size);
// The bytes as an input script.
int script(const std::uint8_t* data, std::size_t size);

// Stops the program with a message naming the property that failed.
[[noreturn]] void fail(const char* what);
inline void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

}  // namespace qor_fuzz
