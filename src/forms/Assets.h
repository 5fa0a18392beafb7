// The pictures built into the program: the stored icon and PNG files from assets/, embedded at build
// time.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace zerpo {

// The bytes of assets/NAME.ico, or of assets/NAME.png for the larger pictures (NAME = ImgFish1@2x);
// throws EInvalidIcon when no such picture was built in.
std::span<const std::uint8_t> AssetBytes(std::string_view name);

}  // namespace zerpo
