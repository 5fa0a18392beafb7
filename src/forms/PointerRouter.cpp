// Pointer capture, click and double-press detection over the sprite layer.
#include "PointerRouter.h"

#include <cstdlib>

#include "SpriteLayer.h"

namespace zerpo {

TImage* PointerRouter::Move(std::int32_t x, std::int32_t y) const {
    return leftHeld_ ? captured_ : layer_.HitTest(x, y);
}

TImage* PointerRouter::Press(TMouseButton button, std::int32_t x, std::int32_t y, std::uint32_t timeMs) {
    TImage* receiver = leftHeld_ ? captured_ : layer_.HitTest(x, y);
    // A double press: the same button again within the time, inside a rectangle of the
    // double-click size centred on the first press. It ends the pair; the next press starts anew.
    const bool doublePress = havePrevious_ && previousButton_ == button && timeMs - previousTime_ <= doubleClickTime_ &&
                             std::abs(std::int64_t{x} - previousX_) <= doubleClickWidth_ / 2 &&
                             std::abs(std::int64_t{y} - previousY_) <= doubleClickHeight_ / 2;
    havePrevious_ = !doublePress;
    previousButton_ = button;
    previousTime_ = timeMs;
    previousX_ = x;
    previousY_ = y;
    if (button == TMouseButton::mbLeft && !leftHeld_) {
        leftHeld_ = true;
        captured_ = receiver;
        clickArmed_ = receiver != nullptr && !doublePress;
    }
    return receiver;
}

TImage* PointerRouter::Release(TMouseButton button, std::int32_t x, std::int32_t y, TImage*& clicked) {
    clicked = nullptr;
    if (button != TMouseButton::mbLeft || !leftHeld_) return leftHeld_ ? captured_ : layer_.HitTest(x, y);
    TImage* receiver = captured_;
    if (clickArmed_ && receiver->DeviceBox().Contains(x, y)) clicked = receiver;
    leftHeld_ = false;
    captured_ = nullptr;
    clickArmed_ = false;
    return receiver;
}

}  // namespace zerpo
