// Choosing the built-in picture for a scale factor: the 1x icon, a prepared 2x or 3x picture as it
// is stored, or one of those resampled to the size in between.
#include <cmath>
#include <string>

#include "Assets.h"
#include "DeviceScale.h"
#include "Exceptions.h"
#include "IconCodec.h"
#include "PreparedPicture.h"
#include "ScaledPicture.h"

namespace zerpo {

Picture PictureForScale(std::string_view name, double scale) {
    const double s = ClampScale(scale);
    if (s == 1.0) return DecodeIcon(AssetBytes(name));
    // The next larger rendered set; above 3 the largest there is.
    const int factor = s <= 2.0 ? 2 : 3;
    const auto stored = AssetBytes(std::string(name) + "@" + std::to_string(factor) + "x");
    const PictureSize size = PreparedPictureSize(stored);
    if (size.width % factor != 0 || size.height % factor != 0)
        throw EInvalidPicture("the " + std::to_string(factor) + "x picture of " + std::string(name) +
                              " is not a multiple of its 1x size");
    const int w = size.width / factor, h = size.height / factor;
    const int width = static_cast<int>(std::lround(w * s)), height = static_cast<int>(std::lround(h * s));
    // At its own size the picture comes with its edges cleaned; in between it is cleaned once resampled.
    if (width == size.width && height == size.height) return DecodePreparedPicture(stored);
    return SpritePicture(ResampleImage(DecodePreparedRgba(stored), width, height));
}

}  // namespace zerpo
