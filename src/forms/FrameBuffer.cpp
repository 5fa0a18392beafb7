// The headless tools' frame store.
#include "FrameBuffer.h"

#include <algorithm>

namespace zerpo {

void FrameStore::Resize(std::int32_t width, std::int32_t height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

}  // namespace zerpo
