// MulDiv with the window system's rounding and failure values.
#include "Geometry.h"

#include <cstdlib>
#include <limits>

namespace zerpo {

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    const std::int64_t product = std::int64_t{a} * b;  // exact: fits in 63 bits
    std::int64_t quotient = product / c;
    const std::int64_t remainder = product % c;
    // Halves away from zero: compare twice the remainder's size with the divisor's.
    if (2 * std::llabs(remainder) >= std::llabs(std::int64_t{c}))
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<std::int32_t>::max() || quotient < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<std::int32_t>(quotient);
}

}  // namespace zerpo
