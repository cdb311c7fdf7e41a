// Runs of rows of pixel indices written into the screen: copies, fills and
// the XOR, OR and AND of a block. putimage and bar spend most of their time
// here: the row copy is the largest single cost of self-play. The rows are
// short (a card is 61 pixels wide), so copies and fills are written in whole
// pieces, the last piece overlapping the one before; where the processor
// has 32-byte vectors (chosen once at run time) the pieces are 32 bytes.
// Measured against one memcpy or memset per row and against 16-byte pieces
// only (bench/render_bench, bench/selfplay_bench.sh, alternate runs), the
// 32-byte pieces put a card in about half the time and keep self-play above
// 1,000 matches/s; the XOR, OR and AND gain nothing measurable from vectors
// and take 8-byte words. RenderExact (tests/platform/test_render_exact.cpp)
// checks every run length against a byte loop, and every put against a
// pixel-by-pixel reference.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace plat::rows
