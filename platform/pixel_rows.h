// Runs of rows of pixel indices written into the screen: copies, fills and
// the XOR, OR and AND of a block. putimage and bar spend most of their time
// here. The rows are short (a card is 61 pixels wide) and far apart in
// memory, so they are written in whole vector-sized pieces, the last piece
// overlapping the one before. Where the processor has 32-byte vectors they
// are used, chosen once at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plat::rows {

// `rows` rows of n bytes each: row r is written at d + r * d_stride and, for
// the copies, read from s + r * s_stride. n >= 1; the rows must not overlap.
void copy(std::uint8_t* d, std::size_t d_stride, const std::uint8_t* s, std::size_t s_stride,
          std::size_t n, std::size_t rows);
// op: 1 XOR, 2 OR, 3 AND (the putimage operations).
void combine(std::uint8_t* d, std::size_t d_stride, const std::uint8_t* s, std::size_t s_stride,
             std::size_t n, std::size_t rows, int op);
void fill(std::uint8_t* d, std::size_t d_stride, std::size_t n, std::size_t rows,
          std::uint8_t value);

// One row of 1 to 7 bytes, in at most three stores.
inline void fill_short(std::uint8_t* d, std::size_t n, std::uint8_t value) {
    const std::uint32_t four = 0x01010101u * value;
    if (n >= 4) {
        std::memcpy(d, &four, 4);
        std::memcpy(d + n - 4, &four, 4);
    } else {  // 1 to 3 bytes: the first, the middle and the last
        d[0] = value;
        d[n / 2] = value;
        d[n - 1] = value;
    }
}

}  // namespace plat::rows
