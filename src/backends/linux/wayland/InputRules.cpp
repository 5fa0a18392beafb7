// The pointer's and the keyboard's rules: see InputRules.h.
#include "InputRules.h"

#include <cmath>

namespace zerpo::wayland {

bool PointerJudge::Judge(LayoutPlace at, std::uint64_t nowMs) {
    const TPoint point{static_cast<std::int32_t>(std::floor(at.x)), static_cast<std::int32_t>(std::floor(at.y))};
    return filter_.Accept(point, nowMs);
}

bool PointerJudge::Entered(LayoutPlace at, std::uint64_t nowMs) {
    const std::optional<LayoutPlace> last = last_;
    last_ = at;
    if (!placeGiven_) {
        placeGiven_ = true;
        return true;
    }
    if (last && *last == at) return false;  // appeared under the resting pointer
    return Judge(at, nowMs);
}

bool PointerJudge::Moved(LayoutPlace at, std::uint64_t nowMs) {
    last_ = at;
    const bool user = Judge(at, nowMs);
    if (user) placeGiven_ = true;
    return user;
}

std::optional<TPoint> PointerJudge::Place() const {
    if (!last_) return std::nullopt;
    return TPoint{static_cast<std::int32_t>(std::floor(last_->x)), static_cast<std::int32_t>(std::floor(last_->y))};
}

void KeyboardFocus::Entered(std::uintptr_t surface) {
    focus_ = surface;
    // Given back to the surface it was taken from: another client took the keyboard in between
    // (sway hands it to a locker's input inhibitor, then back to the show's surface, which stays
    // above the locker's). Moving between our surfaces enters another one.
    if (left_ != surface) left_.reset();
}

void KeyboardFocus::Left(std::uintptr_t surface) {
    if (focus_ == surface) focus_.reset();
    left_ = surface;
}

void KeyboardFocus::Gone(std::uintptr_t surface) {
    if (focus_ == surface) focus_.reset();
    if (left_ == surface) left_.reset();
}

bool KeyboardFocus::LeftTheShow(bool screensSettling) {
    const bool left = left_.has_value() && (!focus_ || focus_ == left_) && !screensSettling;
    left_.reset();
    return left;
}

}  // namespace zerpo::wayland
