/*
 * Copies, fills and combines rectangles of bytes, each row starting a stride after the one before.
 * copy() and fill() choose 32-byte pieces when the processor has AVX2 and smaller ones otherwise;
 * both finish a longer row with a piece that ends exactly at its last byte and may overlap the
 * previous one. combine() cannot do that and works on whole words, then single bytes. The copy and
 * fill paths expect n of at least 1, while zero rows do nothing on any path.
 */
#include "platform/pixel_rows.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The vector code depends on the compiler as well as the processor family: it uses the target
// attribute and __builtin_cpu_supports.
#define QOR_X86_VECTORS 1
#include <immintrin.h>
#endif

namespace plat::rows {
namespace {

// One row of 1 to 7 bytes, in at most three stores.
void fill_short(std::uint8_t* d, std::size_t n, std::uint8_t value) {
    // The multiplication repeats the byte with no carries: 0x2A gives 0x2A2A2A2A. For n = 5 the
    // two stores cover bytes 0 to 3 and 1 to 4.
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

#if defined(QOR_X86_VECTORS)
__m128i load16(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store16(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The attribute allows AVX2 instructions in this function whatever the build flags, so a call is
// valid only after have_avx2() said yes.
__attribute__((target("avx2"))) __m256i load32(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) void store32(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
#endif

// Copies and fills of one row in pieces of 16, 8 or 4 bytes, the last one
// overlapping the one before (writing a byte twice with the same value is
// harmless for these two).
void copy_row(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n >= 16) {
#if defined(QOR_X86_VECTORS)
        // The strict test leaves 1 to 16 bytes for the tail: for n = 40 the loop stores at 0 and
        // 16 and the tail at 24; for n = 16 the tail alone does the row.
        for (std::size_t i = 0; i + 16 < n; i += 16) store16(d + i, load16(s + i));
        // Reads s after the loop has stored, so a source row partly overlapping its destination
        // could give bytes already changed.
        store16(d + n - 16, load16(s + n - 16));
#else
        for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(d + i, s + i, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
#endif
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else {  // 1 to 3 bytes: the first, the middle and the last
        d[0] = s[0];
        d[n / 2] = s[n / 2];
        d[n - 1] = s[n - 1];
    }
}

void fill_row(std::uint8_t* d, std::size_t n, std::uint8_t value) {
    const std::uint64_t eight = 0x0101010101010101ull * value;
    if (n >= 16) {
#if defined(QOR_X86_VECTORS)
        const __m128i piece = _mm_set1_epi8(static_cast<char>(value));
        for (std::size_t i = 0; i + 16 < n; i += 16) store16(d + i, piece);
        store16(d + n - 16, piece);
#else
        // The 8-byte pattern serves long rows here too: n = 20 stores at 0 and 8, then at 12.
        for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(d + i, &eight, 8);
        std::memcpy(d + n - 8, &eight, 8);
#endif
    } else if (n >= 8) {
        std::memcpy(d, &eight, 8);
        std::memcpy(d + n - 8, &eight, 8);
    } else {
        fill_short(d, n, value);
    }
}

void copy_rows_plain(std::uint8_t* d, std::size_t d_stride, const std::uint8_t* s,
                     std::size_t s_stride, std::size_t n, std::size_t rows) {
    for (std::size_t r = 0; r < rows; ++r, d += d_stride, s += s_stride) {
        copy_row(d, s, n);
    }
}

void fill_rows_plain(std::uint8_t* d, std::size_t d_stride, std::size_t n, std::size_t rows,
                     std::uint8_t value) {
    for (std::size_t r = 0; r < rows; ++r, d += d_stride) {
        fill_row(d, n, value);
    }
}

#if defined(QOR_X86_VECTORS)
// The same with 32-byte pieces, for processors that have them.
__attribute__((target("avx2"))) void copy_rows_avx2(std::uint8_t* d, std::size_t d_stride,
                                                    const std::uint8_t* s, std::size_t s_stride,
                                                    std::size_t n, std::size_t rows) {
    for (std::size_t r = 0; r < rows; ++r, d += d_stride, s += s_stride) {
        // A row under 32 bytes cannot take the final store, which would begin before d.
        if (n < 32) {
            copy_row(d, s, n);
            continue;
        }
        for (std::size_t i = 0; i + 32 < n; i += 32) store32(d + i, load32(s + i));
        store32(d + n - 32, load32(s + n - 32));
    }
}

__attribute__((target("avx2"))) void fill_rows_avx2(std::uint8_t* d, std::size_t d_stride,
                                                    std::size_t n, std::size_t rows,
                                                    std::uint8_t value) {
    const __m256i piece = _mm256_set1_epi8(static_cast<char>(value));
    for (std::size_t r = 0; r < rows; ++r, d += d_stride) {
        if (n < 32) {
            fill_row(d, n, value);
            continue;
        }
        for (std::size_t i = 0; i + 32 < n; i += 32) store32(d + i, piece);
        store32(d + n - 32, piece);
    }
}

bool have_avx2() {
    // The processor is asked once, on the first call; later calls read the stored answer.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

// Op 1 is XOR, 2 is OR and the rest AND: 0xF0 with 0x3C gives 0xCC, 0xFC or 0x30.
template <int Op>
std::uint64_t apply(std::uint64_t a, std::uint64_t b) {
    if constexpr (Op == 1) return a ^ b;
    else if constexpr (Op == 2) return a | b;
    else return a & b;
}

// XOR is not idempotent, so these take each byte once: whole 8-byte words,
// then the rest byte by byte.
template <int Op>
void combine_rows_of(std::uint8_t* d, std::size_t d_stride, const std::uint8_t* s,
                     std::size_t s_stride, std::size_t n, std::size_t rows) {
    for (std::size_t r = 0; r < rows; ++r, d += d_stride, s += s_stride) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t a, b;
            // memcpy lets the words sit at any address; byte order does not matter, since these
            // operations never carry from one bit to another.
            std::memcpy(&a, d + i, 8);
            std::memcpy(&b, s + i, 8);
            a = apply<Op>(a, b);
            std::memcpy(d + i, &a, 8);
        }
        for (; i < n; ++i) d[i] = static_cast<std::uint8_t>(apply<Op>(std::uint64_t{d[i]}, s[i]));
    }
}

}  // namespace

void copy(std::uint8_t* d, std::size_t d_stride, const std::uint8_t* s, std::size_t s_stride,
          std::size_t n, std::size_t rows) {
#if defined(QOR_X86_VECTORS)
    if (have_avx2()) return copy_rows_avx2(d, d_stride, s, s_stride, n, rows);
#endif
    copy_rows_plain(d, d_stride, s, s_stride, n, rows);
}

void combine(std::uint8_t* d, std::size_t d_stride, const std::uint8_t* s, std::size_t s_stride,
             std::size_t n, std::size_t rows, int op) {
    // The operation is picked once for the whole rectangle, so the loops hold no test of op.
    switch (op) {
        case 1: combine_rows_of<1>(d, d_stride, s, s_stride, n, rows); break;
        case 2: combine_rows_of<2>(d, d_stride, s, s_stride, n, rows); break;
        default: combine_rows_of<3>(d, d_stride, s, s_stride, n, rows); break;
    }
}

void fill(std::uint8_t* d, std::size_t d_stride, std::size_t n, std::size_t rows,
          std::uint8_t value) {
#if defined(QOR_X86_VECTORS)
    if (have_avx2()) return fill_rows_avx2(d, d_stride, n, rows, value);
#endif
    fill_rows_plain(d, d_stride, n, rows, value);
}

}  // namespace plat::rows
