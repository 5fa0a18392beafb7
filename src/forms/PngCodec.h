// Reads PNG files, the form in which the sprite pictures for high-DPI screens are rendered, through
// stb_image (the one library the core is built with; PNG support only). The build's picture tool
// reads them to prepare the pictures the program embeds (PreparedPicture.h).
#pragma once
#include <cstdint>
#include <span>

#include "Picture.h"

namespace zerpo {

// The largest width and height read; larger claims are refused before anything is allocated.
inline constexpr int kMaxPictureSide = 8192;

// Decodes a PNG file of any colour type and bit depth to 8-bit RGBA (a grey or RGB colour key in
// tRNS becomes alpha 0). Throws EInvalidPicture for anything damaged, truncated or of another kind;
// never reads outside `data`.
RgbaImage DecodePng(std::span<const std::uint8_t> data);

}  // namespace zerpo
