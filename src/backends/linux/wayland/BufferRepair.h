// The scene's frames drawn into two shared-memory buffers in turn, while the compositor may still
// read the other: which parts a buffer lacks of the last frame before the next is composed into it,
// and what each frame damages. Kept free of the protocol so that it is tested without a compositor.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "forms/Geometry.h"

namespace zerpo::wayland {

class BufferRepair {
public:
    static constexpr std::size_t kBuffers = 2;

    // The buffers were dropped or made anew: each holds nothing, and its next frame is drawn whole.
    void Reset();

    struct Step {
        bool whole = false;               // compose the whole buffer
        std::optional<std::size_t> from;  // the last frame's buffer, to copy `copy` from first
        std::vector<TRect> copy;          // in buffer pixels, within the buffer
    };
    // How the next frame goes into `buffer` (`bounds` its pixels); `wholeWanted` when the scene
    // must be composed whole whatever the buffer holds.
    Step Before(std::size_t buffer, bool wholeWanted, const TRect& bounds) const;

    // The frame went into `buffer`, changing `changed` (all of `bounds` when composed whole).
    void Drawn(std::size_t buffer, const std::vector<TRect>& changed, bool whole, const TRect& bounds);

    // What a frame damages, in buffer pixels: what the scene changed, within the buffer; all of it
    // when composed whole.
    static std::vector<TRect> Damage(const std::vector<TRect>& changed, bool whole, const TRect& bounds);

private:
    struct Slot {
        bool fresh = true;          // holds nothing yet
        std::vector<TRect> behind;  // what frames drawn into another buffer changed since
    };
    std::array<Slot, kBuffers> slots_{};
    std::optional<std::size_t> last_;  // the buffer holding the last frame
};

}  // namespace zerpo::wayland
