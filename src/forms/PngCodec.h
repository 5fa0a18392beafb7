// Reads PNG files, the form of the sprite pictures for high-DPI screens: 8-bit, non-interlaced
// images of every colour type, with their own inflate, so that the core needs no library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Picture.h"

namespace zerpo {

// The largest width and height read; larger claims are refused before anything is allocated.
inline constexpr int kMaxPictureSide = 8192;

// Decodes a PNG file: 8-bit grey, grey + alpha, RGB, RGBA or palette (with tRNS transparency),
// non-interlaced. Checks every chunk's CRC and the zlib stream's Adler-32. Throws EInvalidPicture for
// anything damaged, truncated or of another kind; never reads outside `data`.
RgbaImage DecodePng(std::span<const std::uint8_t> data);

// Inflates a zlib stream (stored, fixed and dynamic Huffman blocks) that must give exactly `size`
// bytes, and nothing may follow its Adler-32. Throws EInvalidPicture otherwise.
std::vector<std::uint8_t> ZlibInflate(std::span<const std::uint8_t> stream, std::size_t size);

}  // namespace zerpo
