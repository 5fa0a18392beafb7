// Whole-pixel rectangles and points in signed 32-bit screen or scene coordinates.
#pragma once
#include <algorithm>
#include <cstdint>

namespace zerpo {

struct TPoint {
    std::int32_t X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Left and Top inclusive, Right and Bottom exclusive.
struct TRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;

    // A box far out near the 32-bit limit wraps to an empty rectangle, which is what it is to any
    // scene: nothing of it can be seen or hit.
    static TRect FromBox(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(std::int32_t x, std::int32_t y) const {
        return Left <= x && x < Right && Top <= y && y < Bottom;
    }
    bool Intersects(const TRect& o) const {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
    TRect Intersection(const TRect& o) const {
        return TRect{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
                     std::min(Bottom, o.Bottom)};
    }
    TRect Union(const TRect& o) const {
        return TRect{std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right),
                     std::max(Bottom, o.Bottom)};
    }
    bool operator==(const TRect&) const = default;
};

// a * b / c computed exactly and rounded to the nearest whole number, halves away from zero;
// -1 when c is 0 or the result does not fit in 32 bits, as the window system's MulDiv does.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// 32-bit sums that wrap on overflow, without undefined behaviour.
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapNeg(std::int32_t a) { return WrapSub(0, a); }

inline TRect TRect::FromBox(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return TRect{left, top, WrapAdd(left, width), WrapAdd(top, height)};
}

}  // namespace zerpo
