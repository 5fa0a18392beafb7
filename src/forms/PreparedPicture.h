// The 2x and 3x sprite pictures as the build prepares them from their PNG files: the RGBA pixels in a
// byte code that decodes in one quick pass, plus the pixels that the edge cleaning changes at the
// picture's own size, so that a show at 2 or 3 draws them without cleaning anything.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "Picture.h"

namespace zerpo {

// The stored form of `rendered` (1 to kMaxPictureSide pixels wide and high): its pixels, and where
// SpritePicture(rendered) differs from PictureFromRgba(rendered).
std::vector<std::uint8_t> EncodePreparedPicture(const RgbaImage& rendered);

// The width and height a prepared picture claims, read from its header alone (which it checks).
struct PictureSize {
    int width = 0, height = 0;
};
PictureSize PreparedPictureSize(std::span<const std::uint8_t> data);

// The RGBA pixels exactly as they were rendered (for resampling to a scale in between).
RgbaImage DecodePreparedRgba(std::span<const std::uint8_t> data);

// The sprite picture at the stored size: equal to SpritePicture(DecodePreparedRgba(data)).
Picture DecodePreparedPicture(std::span<const std::uint8_t> data);

// Each of these throws EInvalidPicture for data that is damaged, truncated or followed by more
// bytes, and never reads outside `data`.

}  // namespace zerpo
