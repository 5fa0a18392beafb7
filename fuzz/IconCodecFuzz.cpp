// libFuzzer target for the icon decoder: any input either decodes or is refused with EInvalidIcon,
// never read out of bounds, and whatever decodes survives a re-encode unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "forms/Exceptions.h"
#include "forms/IconCodec.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// What decodes must fill the rigid layout exactly and come back the same from its own encoding
// (colour under the mask reads as black after a round trip).
void RoundTrip(const std::vector<zerpo::Picture>& pictures, std::size_t inputSize) {
    std::size_t expected = 6;
    for (const zerpo::Picture& p : pictures) {
        Check(p.width >= 1 && p.width <= 255 && p.height >= 1 && p.height <= 255);
        const auto n = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
        Check(p.color.size() == n && p.mask.size() == n);
        expected += 16 + zerpo::IconImageBytes(p.width, p.height);
    }
    Check(expected == inputSize);
    const std::vector<std::uint8_t> bytes = zerpo::EncodeIcon(pictures);
    Check(bytes.size() == inputSize);
    const std::vector<zerpo::Picture> again = zerpo::DecodeIconGroup(bytes);
    Check(again.size() == pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const zerpo::Picture &a = pictures[i], &b = again[i];
        Check(a.width == b.width && a.height == b.height && a.mask == b.mask);
        for (std::size_t k = 0; k < a.color.size(); ++k) Check(b.color[k] == (a.mask[k] ? 0u : a.color[k]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    try {
        RoundTrip({zerpo::DecodeIcon(input)}, size);
    } catch (const zerpo::EInvalidIcon&) {
    }
    try {
        RoundTrip(zerpo::DecodeIconGroup(input), size);
    } catch (const zerpo::EInvalidIcon&) {
    }
    return 0;
}
