// The prepared pictures' byte form: small images that reach every operation give back their pixels
// and their cleaned picture, and damaged or truncated data is refused with EInvalidPicture. (That
// the built-in pictures give what the rendered PNG files give is ScaledPictureTest's.)
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/Exceptions.h"
#include "forms/PngCodec.h"
#include "forms/PreparedPicture.h"
#include "forms/ScaledPicture.h"

namespace zerpo {
namespace {

using Bytes = std::vector<std::uint8_t>;

bool Same(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.mask == b.mask && a.color == b.color;
}

RgbaImage Filled(int w, int h, const std::function<std::vector<std::uint8_t>(int x, int y)>& pixel) {
    RgbaImage image{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = pixel(x, y);
            image.pixels.insert(image.pixels.end(), p.begin(), p.end());
        }
    return image;
}

// A transparent field with a lone opaque point (dropped by the cleaning) and a one-pixel hole in an
// opaque square, partly covered (filled with its own colour): both kinds of edge change.
RgbaImage WithEdgeChanges() {
    return Filled(9, 7, [](int x, int y) -> std::vector<std::uint8_t> {
        if (x == 1 && y == 1) return {200, 10, 10, 255};
        if (x == 5 && y == 3) return {10, 200, 10, 60};
        if (x >= 4 && x <= 6 && y >= 2 && y <= 4) return {20, 40, 220, 255};
        return {0, 0, 0, 0};
    });
}

TEST(PreparedPictureTest, GivesBackThePixelsAndTheCleanedPicture) {
    std::uint32_t seed = 1;
    auto noise = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(seed >> 16);
    };
    const struct {
        const char* what;
        RgbaImage image;
    } cases[] = {
        {"one opaque pixel", Filled(1, 1, [](int, int) -> std::vector<std::uint8_t> { return {1, 2, 3, 255}; })},
        {"a transparent run longer than one operation holds", Filled(200, 3, [](int, int) -> std::vector<std::uint8_t> { return {0, 0, 0, 0}; })},
        {"small steps, wrapping past 0 and 255", Filled(64, 2, [](int x, int y) -> std::vector<std::uint8_t> {
             return {static_cast<std::uint8_t>(254 + x), static_cast<std::uint8_t>(1 - x), static_cast<std::uint8_t>(x * y), 255};
         })},
        {"middling steps", Filled(40, 4, [](int x, int y) -> std::vector<std::uint8_t> {
             return {static_cast<std::uint8_t>(x * 37 + 5 * y), static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(x * 27 - y), 255};
         })},
        {"alternating colours the table recalls", Filled(30, 5, [](int x, int y) -> std::vector<std::uint8_t> {
             return (x + y) % 3 == 0 ? std::vector<std::uint8_t>{250, 0, 0, 255}
                                     : (x + y) % 3 == 1 ? std::vector<std::uint8_t>{0, 0, 250, 128}
                                                        : std::vector<std::uint8_t>{0, 250, 0, 0};
         })},
        {"noise in every channel", Filled(33, 17, [&](int, int) -> std::vector<std::uint8_t> {
             return {noise(), noise(), noise(), noise()};
         })},
        {"both kinds of edge change", WithEdgeChanges()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes prepared = EncodePreparedPicture(c.image);
        const PictureSize size = PreparedPictureSize(prepared);
        EXPECT_EQ(size.width, c.image.width);
        EXPECT_EQ(size.height, c.image.height);
        const RgbaImage rgba = DecodePreparedRgba(prepared);
        EXPECT_EQ(rgba.width, c.image.width);
        EXPECT_EQ(rgba.height, c.image.height);
        EXPECT_TRUE(rgba.pixels == c.image.pixels);
        EXPECT_TRUE(Same(DecodePreparedPicture(prepared), SpritePicture(c.image)));
    }
    // The fixture does reach the edge changes: without them the picture would be another.
    EXPECT_FALSE(Same(PictureFromRgba(WithEdgeChanges()), SpritePicture(WithEdgeChanges())));
}

TEST(PreparedPictureTest, RefusesPicturesOfNoSize) {
    EXPECT_THROW(EncodePreparedPicture(RgbaImage{0, 1, {}}), EInvalidPicture);
    EXPECT_THROW(EncodePreparedPicture(RgbaImage{kMaxPictureSide + 1, 1, Bytes(4 * (kMaxPictureSide + 1))}), EInvalidPicture);
    EXPECT_THROW(EncodePreparedPicture(RgbaImage{2, 2, Bytes(12)}), EInvalidPicture);
}

void ExpectRefused(const Bytes& data, const std::string& why) {
    SCOPED_TRACE(why);
    EXPECT_THROW(DecodePreparedRgba(data), EInvalidPicture);
    EXPECT_THROW(DecodePreparedPicture(data), EInvalidPicture);
}

TEST(PreparedPictureTest, RefusesDamagedData) {
    const Bytes good = EncodePreparedPicture(WithEdgeChanges());
    // Layout: "ZPP1", width, height (u16), code length (u32) at 8, code, change count (u32), changes.
    const std::size_t codeLength = good[8] | std::size_t{good[9]} << 8, changesAt = 12 + codeLength;
    ASSERT_EQ(good[changesAt], 2);  // the fixture's two changes
    auto changed = [&](const std::function<void(Bytes&)>& change) {
        Bytes b = good;
        change(b);
        return b;
    };
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"another kind of file", changed([](Bytes& b) { b[0] = 0x89; })},
        {"width 0", changed([](Bytes& b) { b[4] = 0, b[5] = 0; })},
        {"wider than the largest picture", changed([](Bytes& b) { b[4] = 0x01, b[5] = 0x20; })},
        {"more pixels claimed than the code holds", changed([](Bytes& b) { b[6] += 1; })},
        {"fewer pixels claimed than the code holds", changed([](Bytes& b) { b[6] -= 1; })},
        {"a code length past the end", changed([](Bytes& b) { b[11] = 0x40; })},
        {"a run past the last pixel", changed([&](Bytes& b) { b[12 + codeLength - 1] = 0xFD; })},
        {"more edge changes claimed than stored", changed([&](Bytes& b) { b[changesAt] = 3; })},
        {"an edge change outside the picture", changed([&](Bytes& b) {
             b[changesAt + 4] = 0xFF;  // a gap of 127 in a picture of 63 pixels
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(changesAt + 5), 0x01);
         })},
        {"a number that never ends", changed([&](Bytes& b) { b.resize(changesAt + 4), b.insert(b.end(), 11, 0xFF); b[changesAt] = 1; })},
        {"a byte after the last change", changed([](Bytes& b) { b.push_back(0); })},
    };
    for (const auto& c : cases) ExpectRefused(c.data, c.what);
    // Cut anywhere, it is refused, and never read past its end (the sanitizer build runs this).
    for (std::size_t n = 0; n < good.size(); ++n) ExpectRefused(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), "cut at " + std::to_string(n));
    EXPECT_NO_THROW(DecodePreparedPicture(good));
}

}  // namespace
}  // namespace zerpo
