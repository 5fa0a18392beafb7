// Reads and writes the stored icon form: 24-bit colour rows and 1-bit mask rows, bottom-up, behind a
// one-entry (sprites) or several-entry (application icon) directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Picture.h"

namespace zerpo {

// Row strides of the stored form for a width w.
constexpr std::size_t IconColorStride(int w) { return static_cast<std::size_t>(((24 * w + 31) / 32) * 4); }
constexpr std::size_t IconMaskStride(int w) { return static_cast<std::size_t>(((w + 31) / 32) * 4); }
// 40 + h * X + h * M.
constexpr std::size_t IconImageBytes(int w, int h) {
    return 40 + static_cast<std::size_t>(h) * (IconColorStride(w) + IconMaskStride(w));
}

// Decodes an icon file holding exactly one image (a sprite picture). Throws EInvalidIcon on any
// departure from the layout; never reads outside `data`.
Picture DecodeIcon(std::span<const std::uint8_t> data);

// Decodes an icon file holding one or more images (the application icon), in directory order.
std::vector<Picture> DecodeIconGroup(std::span<const std::uint8_t> data);

// The images in the stored form of an icon file that may hold others too, in directory order: the
// application icon's 32-bit and PNG images for large views are passed over.
std::vector<Picture> DecodeStoredImages(std::span<const std::uint8_t> data);

// Encodes pictures as one icon file, images in the given order. Colour is written as 0 wherever
// the mask is set, so that drawing by AND-then-XOR shows what lies below.
std::vector<std::uint8_t> EncodeIcon(const std::vector<Picture>& pictures);

// The file's numbers, little-endian: the low 16 or 32 bits of `v` appended to `out`.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v);
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v);

}  // namespace zerpo
