// Logical pixels (what the scene's logic counts in) against device pixels (what the screen has):
// s device pixels to a logical one, s from 1 to 4. At 1 every mapping is the identity.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace zerpo {

inline constexpr double kMinScale = 1.0, kMaxScale = 4.0;

// Out-of-range and unreadable scales fall back to the nearest usable one.
inline double ClampScale(double s) {
    if (!(s >= kMinScale)) return kMinScale;  // NaN included
    return s > kMaxScale ? kMaxScale : s;
}

namespace detail {
inline std::int32_t ClampToInt32(double v) {
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}
}  // namespace detail

// A logical position or length in device pixels, rounded to the nearest, halves away from zero.
inline std::int32_t ToDevice(std::int32_t logical, double s) {
    if (s == 1.0) return logical;
    return detail::ClampToInt32(std::round(static_cast<double>(logical) * s));
}

// The logical pixel a device pixel lies in.
inline std::int32_t ToLogical(std::int32_t device, double s) {
    if (s == 1.0) return device;
    return detail::ClampToInt32(std::floor(static_cast<double>(device) / s));
}

// A device length (a window's size) in logical pixels, rounded to the nearest as the system's
// scaling of an unaware program does.
inline std::int32_t LogicalLength(std::int32_t device, double s) {
    if (s == 1.0) return device;
    return detail::ClampToInt32(std::round(static_cast<double>(device) / s));
}

}  // namespace zerpo
