// The arithmetic of saved blocks (the format of getimage and putimage, see
// graph.h), kept free of the screen so that it can be checked on its own:
//
//   u16 LE width, u16 LE height, u16 0,
//   then for every row the four colour planes, plane 0 (bit 0 of the index)
//   first, each plane row ceil(width / 8) bytes, leftmost pixel in the high bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace plat {

inline constexpr std::size_t BLOCK_HEADER_BYTES = 6;
inline constexpr int BLOCK_PLANES = 4;
// The header holds width and height in 16 bits each.
inline constexpr std::uint32_t BLOCK_MAX_SIDE = 0xFFFF;

// Bytes of one plane row of a block `width` pixels wide (width >= 1).
constexpr std::uint64_t block_plane_row_bytes(std::uint64_t width) { return (width - 1) / 8 + 1; }

// Bytes of a whole width x height block, header included (both sides >= 1).
constexpr std::uint64_t block_bytes(std::uint64_t width, std::uint64_t height) {
    return BLOCK_HEADER_BYTES + BLOCK_PLANES * block_plane_row_bytes(width) * height;
}

// Offset in the block of the byte that holds bit `plane` of pixel (x, y).
constexpr std::uint64_t block_byte_offset(std::uint64_t width, std::uint64_t x, std::uint64_t y,
                                          int plane) {
    std::uint64_t row = block_plane_row_bytes(width);
    return BLOCK_HEADER_BYTES + (y * BLOCK_PLANES + static_cast<std::uint64_t>(plane)) * row + x / 8;
}

// The mask of pixel x within its byte: leftmost pixel in the high bit.
constexpr std::uint8_t block_bit(std::uint64_t x) {
    return static_cast<std::uint8_t>(0x80u >> (x % 8));
}

struct BlockSize {
    std::uint32_t width = 0, height = 0;
};

// The size a block's header gives, when the buffer holds a usable block: at
// least a header, sides not 0, and as many bytes as those sides need (more
// bytes are allowed and ignored). std::nullopt otherwise.
inline std::optional<BlockSize> parse_block(std::span<const std::uint8_t> buf) {
    if (buf.size() < BLOCK_HEADER_BYTES) return std::nullopt;
    BlockSize s;
    s.width = static_cast<std::uint32_t>(buf[0] | (buf[1] << 8));
    s.height = static_cast<std::uint32_t>(buf[2] | (buf[3] << 8));
    if (s.width == 0 || s.height == 0) return std::nullopt;
    if (buf.size() < block_bytes(s.width, s.height)) return std::nullopt;
    return s;
}

}  // namespace plat
