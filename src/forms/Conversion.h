// Text-to-number conversion as the entry needs it for the preview handle.
#pragma once
#include <cstdint>
#include <string_view>

namespace zerpo {

// Optional leading blanks, an optional sign, then decimal digits or hexadecimal digits after $, x,
// X, 0x or 0X; nothing may follow. Decimal must fit in signed 32 bits; hexadecimal may use all 32
// bits (a handle's bit pattern). Anything else raises EConvertError "'TEXT' は整数ではありません";
// a TEXT longer than 32 characters is quoted as its first 32 and "…".
std::int32_t StrToInt(std::string_view text);

}  // namespace zerpo
