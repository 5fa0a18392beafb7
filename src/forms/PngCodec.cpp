// PNG reading: stb_image's decoder, built here alone with only what PNG needs (no stdio, no other
// formats, no SIMD paths, which serve only JPEG).
#include "PngCodec.h"

#include <climits>
#include <memory>
#include <string>

#include "Exceptions.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_SIMD
#define STBI_MAX_DIMENSIONS zerpo::kMaxPictureSide
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace zerpo {

RgbaImage DecodePng(std::span<const std::uint8_t> data) {
    if (data.size() > static_cast<std::size_t>(INT_MAX)) throw EInvalidPicture("invalid picture: file is too large");
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4),
        &stbi_image_free);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        throw EInvalidPicture(std::string("invalid picture: ") + (why ? why : "not a readable PNG file"));
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    image.pixels.assign(pixels.get(), pixels.get() + size);
    return image;
}

}  // namespace zerpo
