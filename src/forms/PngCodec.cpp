// PNG reading: stb_image's decoder, built here alone with only what PNG needs (no stdio, no other
// formats, no SIMD paths, which serve only JPEG).
#include "PngCodec.h"

#include <algorithm>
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
#ifdef __EMSCRIPTEN__
#define STBI_NO_THREAD_LOCALS  // one thread, and thread-local storage would need wasm atomics
#endif
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace zerpo {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw EInvalidPicture("invalid picture: " + what); }

// stb_image grows its buffer for the image data by what each chunk's header claims before reading
// the chunk, so a damaged length could ask for gigabytes: every chunk up to IEND must fit the file.
void CheckChunkLengths(std::span<const std::uint8_t> data) {
    std::size_t at = 8;  // after the signature
    for (;;) {
        if (data.size() - at < 12) Fail("file is truncated");
        const std::uint32_t length = std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
                                     std::uint32_t{data[at + 2]} << 8 | data[at + 3];
        if (length > data.size() - at - 12) Fail("a chunk runs past the end of the file");
        if (std::equal(&data[at + 4], &data[at + 8], "IEND")) return;
        at += 12 + std::size_t{length};
    }
}

}  // namespace

RgbaImage DecodePng(std::span<const std::uint8_t> data) {
    if (data.size() > static_cast<std::size_t>(INT_MAX)) Fail("file is too large");
    if (data.size() >= 8) CheckChunkLengths(data);
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4),
        &stbi_image_free);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        Fail(why ? why : "not a readable PNG file");
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    image.pixels.assign(pixels.get(), pixels.get() + size);
    return image;
}

}  // namespace zerpo
