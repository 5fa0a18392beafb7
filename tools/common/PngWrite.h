// Writes an XRGB pixel buffer to a PNG file; shared by the developer tools.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zerpo {

// Writes width x height pixels (0x00RRGGBB, rows stridePixels apart) as an 8-bit RGB PNG.
// Returns false when the file cannot be written.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              std::size_t stridePixels);

}  // namespace zerpo
