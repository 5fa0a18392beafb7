// libFuzzer target for the PNG decoder and the resampler: any input either decodes or is refused
// with EInvalidPicture, never read out of bounds, and what libpng reads the decoder reads the same.
// The first byte chooses how the rest is used:
//   even: a PNG file as it is;
//   odd: an image's rows (filter bytes included) behind a 6-byte header (width, height, colour type,
//      zlib level), wrapped by zlib into a file and checked against libpng.
#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "forms/Exceptions.h"
#include "forms/PngCodec.h"
#include "forms/ScaledPicture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Check(bool ok) {
    if (!ok) std::abort();
}

void PutBigEndian32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * i)));
}

void AddChunk(Bytes& file, const char* type, const Bytes& body) {
    PutBigEndian32(file, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), body.begin(), body.end());
    PutBigEndian32(file, static_cast<std::uint32_t>(crc32(0, file.data() + start, static_cast<uInt>(file.size() - start))));
}

// A decoded image is whole, and resamples to a smaller and a larger size without trouble.
void Decoded(const zerpo::RgbaImage& image) {
    Check(image.width >= 1 && image.height >= 1 && image.width <= zerpo::kMaxPictureSide &&
          image.height <= zerpo::kMaxPictureSide);
    Check(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    if (image.width * image.height > 4096) return;
    for (const auto& [w, h] : {std::pair{(image.width + 1) / 2, (image.height + 2) / 3},
                               std::pair{image.width * 3 / 2 + 1, image.height * 4 / 3 + 1}}) {
        const zerpo::Picture p = zerpo::ResampleRgba(image, w, h);
        Check(p.width == w && p.height == h && p.color.size() == static_cast<std::size_t>(w * h));
        for (std::size_t i = 0; i < p.mask.size(); ++i) Check(!p.mask[i] || p.color[i] == 0);
    }
}

void DecodeFile(std::span<const std::uint8_t> file) {
    try {
        Decoded(zerpo::DecodePng(file));
    } catch (const zerpo::EInvalidPicture&) {
    }
}

void AgainstLibpng(std::span<const std::uint8_t> input) {
    if (input.size() < 6) return;
    const std::uint32_t w = 1 + input[0] % 64, h = 1 + input[1] % 64;
    static constexpr std::uint8_t kTypes[] = {0, 2, 3, 4, 6};
    const std::uint8_t type = kTypes[input[2] % 5];
    const int level = input[3] % 10;
    const auto rows = input.subspan(6);
    Bytes file = {137, 80, 78, 71, 13, 10, 26, 10};
    Bytes header;
    PutBigEndian32(header, w);
    PutBigEndian32(header, h);
    header.insert(header.end(), {8, type, 0, 0, 0});
    AddChunk(file, "IHDR", header);
    if (type == 3) {
        // All 256 colours: the decoder leaves an index past the palette undefined where libpng
        // reads black, so a shorter palette could not be compared.
        Bytes palette;
        for (int i = 0; i < 3 * 256; ++i) palette.push_back(static_cast<std::uint8_t>(i * 77));
        AddChunk(file, "PLTE", palette);
        AddChunk(file, "tRNS", Bytes(input[5], static_cast<std::uint8_t>(input[4])));
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes z(size);
    Check(compress2(z.data(), &size, rows.data(), static_cast<uLong>(rows.size()), level) == Z_OK);
    z.resize(size);
    AddChunk(file, "IDAT", z);
    AddChunk(file, "IEND", {});

    png_image theirs{};
    theirs.version = PNG_IMAGE_VERSION;
    bool libpngReads = png_image_begin_read_from_memory(&theirs, file.data(), file.size()) != 0;
    Bytes pixels;
    if (libpngReads) {
        theirs.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(theirs));
        libpngReads = png_image_finish_read(&theirs, nullptr, pixels.data(), 0, nullptr) != 0;
    }
    png_image_free(&theirs);
    try {
        const zerpo::RgbaImage ours = zerpo::DecodePng(file);
        Decoded(ours);
        // Each refuses some files the other reads (libpng lets too much data pass, the decoder
        // a wrong Adler-32); where both read, the pixels agree.
        if (libpngReads) Check(ours.pixels == pixels);
    } catch (const zerpo::EInvalidPicture&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (data[0] % 2 == 0)
        DecodeFile(rest);
    else
        AgainstLibpng(rest);
    return 0;
}
