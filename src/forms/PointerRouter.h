// Decides which receiver, the form itself or one sprite, takes each pointer event: the left
// button's press captures its receiver until the release; a click is a press and a release on the
// same sprite, released inside its box as it is then; a double press starts no click.
#pragma once
#include <cstdint>

#include "Forms.h"

namespace zerpo {

class SpriteLayer;
class TImage;

class PointerRouter {
public:
    explicit PointerRouter(const SpriteLayer& layer) : layer_(layer) {}

    // The system's double-click time and distance (a press within both of the last one is a
    // double press). Windows' defaults are 500 ms and 4 px.
    void SetDoubleClick(std::uint32_t timeMs, std::int32_t width, std::int32_t height) {
        doubleClickTime_ = timeMs;
        doubleClickWidth_ = width;
        doubleClickHeight_ = height;
    }

    // Each returns the receiver: a sprite, or null for the form itself.
    TImage* Move(std::int32_t x, std::int32_t y) const;
    TImage* Press(TMouseButton button, std::int32_t x, std::int32_t y, std::uint32_t timeMs);
    // `clicked` is set to the sprite whose click this release completes, if any.
    TImage* Release(TMouseButton button, std::int32_t x, std::int32_t y, TImage*& clicked);

private:
    const SpriteLayer& layer_;
    std::uint32_t doubleClickTime_ = 500;
    std::int32_t doubleClickWidth_ = 4, doubleClickHeight_ = 4;

    bool leftHeld_ = false;
    TImage* captured_ = nullptr;  // receiver of the held left press (null: the form)
    bool clickArmed_ = false;

    // The last press that could start a double press.
    bool havePrevious_ = false;
    TMouseButton previousButton_ = TMouseButton::mbLeft;
    std::uint32_t previousTime_ = 0;
    std::int32_t previousX_ = 0, previousY_ = 0;
};

}  // namespace zerpo
