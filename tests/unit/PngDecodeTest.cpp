// The PNG pictures as the program's build reads them: every rendered 2x and 3x picture (and a file as
// rsvg-convert writes it, which the icon tool reads) decodes to the recorded pixels, and damaged
// files are refused with EInvalidPicture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/Assets.h"
#include "forms/Exceptions.h"
#include "forms/IconCodec.h"
#include "forms/PngCodec.h"
#include "forms/PreparedPicture.h"

namespace zerpo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadSourceFile(const std::string& path) {
    std::ifstream in(std::string(ZERPO_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// FNV-1a over the RGBA bytes: enough to tell any changed pixel.
std::uint64_t Digest(const RgbaImage& image) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t b : image.pixels) h = (h ^ b) * 1099511628211ull;
    return h;
}

struct Recorded {
    const char* name;
    int width, height;
    std::uint64_t digest;
};

// Recorded from the pictures as the show draws them (the red fish's as redrawn with its flames inside
// the box); the golden frames rest on these.
const Recorded kStored[] = {
    {"ImgCloud1@2x", 322, 146, 0x4f7a99b287b34f35ull}, {"ImgCloud1@3x", 483, 219, 0xb0b0efa7890d7e29ull},
    {"ImgCloud2@2x", 392, 196, 0x589b4b38e7b21226ull}, {"ImgCloud2@3x", 588, 294, 0x7e6aa1e4514419c0ull},
    {"ImgCloud3@2x", 376, 226, 0xb176fe4f97af24faull}, {"ImgCloud3@3x", 564, 339, 0x69f1aa581ba3c703ull},
    {"ImgCloud4@2x", 266, 174, 0xc93b1fcf2cf43938ull}, {"ImgCloud4@3x", 399, 261, 0xf2ce53348fdb254bull},
    {"ImgCloud5@2x", 372, 166, 0xd951d1f77b7b3f7dull}, {"ImgCloud5@3x", 558, 249, 0x21507c560416da32ull},
    {"ImgFish1@2x", 308, 168, 0x02a6937ea5ea6488ull},  {"ImgFish1@3x", 462, 252, 0x47ceb45e3b7ba9dfull},
    {"ImgFish2@2x", 334, 206, 0x1760bdbd0c174da3ull},  {"ImgFish2@3x", 501, 309, 0x2688a9bd49ba8360ull},
    {"ImgFish3@2x", 256, 188, 0x5fc02b7061b67d0eull},  {"ImgFish3@3x", 384, 282, 0x812f09abf5c57e64ull},
    {"ImgFish4@2x", 158, 98, 0xdc6e307f1421ec90ull},   {"ImgFish4@3x", 237, 147, 0xe158b69947d6b3e9ull},
    {"ImgFish5@2x", 184, 92, 0x22327435b58c0de5ull},   {"ImgFish5@3x", 276, 138, 0x3af8433e0b989fe2ull},
};

TEST(PngDecodeTest, StoredPicturesDecodeToTheRecordedPixels) {
    for (const Recorded& r : kStored) {
        SCOPED_TRACE(r.name);
        const std::string name(r.name);
        // At exactly 2 or 3 times the 1x icon's size, and built in (prepared) with the same pixels.
        const Bytes file = ReadSourceFile("assets/" + name + ".png");
        const Picture icon = DecodeIcon(AssetBytes(name.substr(0, name.find('@'))));
        const int k = name[name.size() - 2] - '0';  // NAME@kx
        const RgbaImage image = DecodePng(file);
        EXPECT_TRUE(DecodePreparedRgba(AssetBytes(name)).pixels == image.pixels);
        ASSERT_EQ(image.width, icon.width * k);
        ASSERT_EQ(image.height, icon.height * k);
        ASSERT_EQ(image.width, r.width);
        ASSERT_EQ(image.height, r.height);
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(r.width * r.height * 4));
        EXPECT_EQ(Digest(image), r.digest);
    }
}

TEST(PngDecodeTest, ReadsWhatRsvgWrites) {
    const RgbaImage image = DecodePng(ReadSourceFile("tests/unit/rsvg-ImgFish4.png"));
    EXPECT_EQ(image.width, 79);
    EXPECT_EQ(image.height, 49);
    EXPECT_EQ(Digest(image), 0xc4d9d98df0e64a1dull);
}

// The header's fields sit at fixed places: the signature (8 bytes), IHDR's length and type, then
// width and height (4 bytes each), bit depth, colour type, compression, filter and interlace.
constexpr std::size_t kWidth = 16, kHeight = 20, kDepth = 24, kColourType = 25, kCompression = 26,
                      kFirstChunkAfterHeader = 33;

Bytes With(Bytes file, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) file.at(at++) = b;
    return file;
}

TEST(PngDecodeTest, DamagedFilesAreRefused) {
    const Bytes good = ReadSourceFile("tests/unit/rsvg-ImgFish4.png");
    ASSERT_NO_THROW(DecodePng(good));
    Bytes scrambled = good;
    for (std::size_t i = 60; i < scrambled.size() - 20; i += 7) scrambled[i] ^= 0x5A;  // inside the image data
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not a PNG signature", With(good, 1, {'Q'})},
        {"an icon file", [] { const auto b = AssetBytes("ImgFish4"); return Bytes(b.begin(), b.end()); }()},
        {"zero width", With(good, kWidth, {0, 0, 0, 0})},
        {"zero height", With(good, kHeight, {0, 0, 0, 0})},
        {"width over the limit", With(good, kWidth, {0, 0, 0x20, 0x01})},
        {"height over the limit", With(good, kHeight, {0, 0, 0x20, 0x01})},
        {"width with the top bit set", With(good, kWidth, {0x80, 0, 0, 79})},
        {"bit depth 7", With(good, kDepth, {7})},
        {"colour type 5", With(good, kColourType, {5})},
        {"compression method 1", With(good, kCompression, {1})},
        {"a chunk length past the end", With(good, kFirstChunkAfterHeader, {0x40, 0, 0, 0})},
        {"scrambled image data", scrambled},
    };
    for (const auto& c : cases) EXPECT_THROW(DecodePng(c.file), EInvalidPicture) << c.what;
}

TEST(PngDecodeTest, EveryTruncationIsRefused) {
    const Bytes whole = ReadSourceFile("tests/unit/rsvg-ImgFish4.png");
    for (std::size_t n = 0; n < whole.size(); n += n < 64 ? 1 : 61) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(DecodePng(cut), EInvalidPicture) << "first " << n << " of " << whole.size() << " bytes";
    }
}

}  // namespace
}  // namespace zerpo
