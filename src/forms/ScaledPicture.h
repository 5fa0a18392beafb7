// Sprite pictures for a screen's scale factor: the stored 1x icon, the pictures rendered at 2x and 3x,
// or one of those area-resampled to the size in between; and the rules that make a sprite picture
// from rendered pixels.
#pragma once
#include <cstdint>
#include <string_view>

#include "Picture.h"

namespace zerpo {

// The sprite picture `name` for scale s (clamped to 1..4 as ClampScale does), of std::lround(w*s) x
// std::lround(h*s) pixels where w x h is its 1x size. s = 1 gives the 1x icon unchanged; a size that
// the 2x or 3x picture has gives that picture, as SpritePicture makes it (the build prepared it so:
// PreparedPicture.h); any other size is resampled from the next larger picture (from 3x above 3) and
// goes through SpritePicture, as the 1x pictures were made. Only the one stored picture that is used
// gets decoded. Throws EInvalidIcon for an unknown name and EInvalidPicture for a damaged stored
// picture.
Picture PictureForScale(std::string_view name, double scale);

// The mask rule of every sprite picture: a pixel is part of the figure when its alpha is at least
// kOpaqueAlpha (half coverage, as in the 1x pictures), and shows its colour; elsewhere it is
// transparent and its colour is black.
inline constexpr std::uint8_t kOpaqueAlpha = 128;
Picture PictureFromRgba(const RgbaImage& image);

// A hard mask turns anti-aliased points into lone pixels and the meeting of two shapes into one-pixel
// notches. Drops figure pixels with at most one figure neighbour (of four) and fills transparent
// ones with three or four, until nothing changes (eight rounds at most). A filled pixel keeps its
// own colour from `source` when it had any alpha, else takes the mean of its figure neighbours.
// Returns the number of changes.
int CleanMaskEdges(Picture& picture, const RgbaImage& source);

// A sprite picture from rendered pixels: the mask rule, then clean edges.
Picture SpritePicture(const RgbaImage& image);

// Resamples `image` to width x height (each 1 to kMaxPictureSide) with a box filter: every new pixel
// is the mean of the area it covers, partly covered pixels weighted by their share, colours weighted
// by their alpha (premultiplied). Exact integer arithmetic, rounded to nearest (halves up).
RgbaImage ResampleImage(const RgbaImage& image, int width, int height);

// ResampleImage, then the mask rule as in PictureFromRgba.
Picture ResampleRgba(const RgbaImage& image, int width, int height);

}  // namespace zerpo
