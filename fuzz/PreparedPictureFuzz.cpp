// libFuzzer target for the prepared pictures' byte form. The first byte chooses how the rest is used:
//   even: prepared data as it is, which both decoders read or refuse alike with EInvalidPicture,
//      never reading out of bounds;
//   odd: an image's RGBA pixels behind a one-byte width, which must come back exactly from its
//      prepared form, with its edges cleaned as SpritePicture cleans them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "forms/Exceptions.h"
#include "forms/PreparedPicture.h"
#include "forms/ScaledPicture.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void ReadPrepared(std::span<const std::uint8_t> data) {
    bool rgbaRead = false, pictureRead = false;
    zerpo::RgbaImage rgba;
    zerpo::Picture picture;
    try {
        rgba = zerpo::DecodePreparedRgba(data);
        rgbaRead = true;
    } catch (const zerpo::EInvalidPicture&) {
    }
    try {
        picture = zerpo::DecodePreparedPicture(data);
        pictureRead = true;
    } catch (const zerpo::EInvalidPicture&) {
    }
    Check(rgbaRead == pictureRead);
    if (!rgbaRead) return;
    Check(rgba.width == picture.width && rgba.height == picture.height);
    Check(rgba.pixels.size() == static_cast<std::size_t>(rgba.width) * static_cast<std::size_t>(rgba.height) * 4);
    Check(picture.mask.size() == rgba.pixels.size() / 4 && picture.color.size() == picture.mask.size());
}

void RoundTrip(std::span<const std::uint8_t> rest) {
    if (rest.empty()) return;
    const int width = rest[0] % 32 + 1;
    const std::size_t row = static_cast<std::size_t>(width) * 4, height = (rest.size() - 1) / row;
    if (height == 0) return;
    zerpo::RgbaImage image{width, static_cast<int>(height), {rest.begin() + 1, rest.begin() + 1 + static_cast<std::ptrdiff_t>(row * height)}};
    const std::vector<std::uint8_t> prepared = zerpo::EncodePreparedPicture(image);
    Check(zerpo::DecodePreparedRgba(prepared).pixels == image.pixels);
    const zerpo::Picture a = zerpo::DecodePreparedPicture(prepared), b = zerpo::SpritePicture(image);
    Check(a.mask == b.mask && a.color == b.color);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        ReadPrepared(rest);
    } else {
        RoundTrip(rest);
    }
    return 0;
}
