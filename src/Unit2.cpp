// The settings dialog's handler and placement.
#include "Unit2.h"

#include <algorithm>

namespace zerpo {

TForm2* Form2 = nullptr;

void TForm2::Button1Click(TObject* /*Sender*/) { Close(); }

TPoint DesktopCenterPlacement(std::int32_t desktopWidth, std::int32_t desktopHeight, std::int32_t outerWidth,
                              std::int32_t outerHeight) {
    // Division in 64 bits: the difference of two 32-bit sizes may not fit in 32.
    const auto centre = [](std::int32_t desktop, std::int32_t outer) {
        return static_cast<std::int32_t>(std::max<std::int64_t>((std::int64_t{desktop} - outer) / 2, 0));
    };
    return TPoint{centre(desktopWidth, outerWidth), centre(desktopHeight, outerHeight)};
}

}  // namespace zerpo
