// The stored pictures and the icon codec: every picture in assets/ is laid out byte for byte as the
// program reads it, the decoder undoes the encoder, and every departure from the layout is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "forms/Assets.h"
#include "forms/Exceptions.h"
#include "forms/IconCodec.h"
#include "forms/PngCodec.h"

namespace zerpo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAsset(const std::string& file) {
    std::ifstream in(std::string(ZERPO_SOURCE_DIR) + "/assets/" + file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U16(const Bytes& b, std::size_t at) { return b.at(at) | std::uint32_t{b.at(at + 1)} << 8u; }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16u); }
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFFu);
    Put16(b, at + 2, v >> 16);
}

// The sizes every sprite picture is stored at: w x h, row strides X and M, image bytes, and L, the
// length of the picture's value in the form description (the icon file plus a six-byte class name).
struct StoredSize {
    const char* name;
    int w, h;
    std::size_t x, m, imageBytes, l;
};
const StoredSize kSizes[] = {
    {"ImgFish1", 154, 84, 464, 20, 40696, 40724},   {"ImgFish2", 167, 103, 504, 24, 54424, 54452},
    {"ImgFish3", 128, 94, 384, 16, 37640, 37668},   {"ImgFish4", 79, 49, 240, 12, 12388, 12416},
    {"ImgFish5", 92, 46, 276, 12, 13288, 13316},    {"ImgCloud1", 161, 73, 484, 24, 37124, 37152},
    {"ImgCloud2", 196, 98, 588, 28, 60408, 60436},  {"ImgCloud3", 188, 113, 564, 24, 66484, 66512},
    {"ImgCloud4", 133, 87, 400, 20, 36580, 36608},  {"ImgCloud5", 186, 83, 560, 24, 48512, 48540},
};

class StoredPictureTest : public testing::TestWithParam<StoredSize> {};

TEST_P(StoredPictureTest, LayoutMatchesTheSizeTable) {
    const StoredSize& s = GetParam();
    const Bytes b = ReadAsset(std::string(s.name) + ".ico");
    ASSERT_EQ(b.size() + 6, s.l);
    EXPECT_EQ(IconColorStride(s.w), s.x);
    EXPECT_EQ(IconMaskStride(s.w), s.m);
    EXPECT_EQ(IconImageBytes(s.w, s.h), s.imageBytes);

    // Directory.
    EXPECT_EQ(U16(b, 0), 0u);
    EXPECT_EQ(U16(b, 2), 1u);
    EXPECT_EQ(U16(b, 4), 1u);
    EXPECT_EQ(b[6], s.w);
    EXPECT_EQ(b[7], s.h);
    EXPECT_EQ(b[8], 0);
    EXPECT_EQ(b[9], 0);
    EXPECT_EQ(U16(b, 10), 1u);
    EXPECT_EQ(U16(b, 12), 24u);
    EXPECT_EQ(U32(b, 14), s.imageBytes);
    EXPECT_EQ(U32(b, 18), 22u);
    // Bitmap header: doubled height, no compression, no colour table, zero sizes and resolutions.
    EXPECT_EQ(U32(b, 22), 40u);
    EXPECT_EQ(U32(b, 26), static_cast<std::uint32_t>(s.w));
    EXPECT_EQ(U32(b, 30), static_cast<std::uint32_t>(2 * s.h));
    EXPECT_EQ(U16(b, 34), 1u);
    EXPECT_EQ(U16(b, 36), 24u);
    for (std::size_t at = 38; at < 62; at += 4) EXPECT_EQ(U32(b, at), 0u) << "header offset " << at;
}

TEST_P(StoredPictureTest, MaskedPixelsAreBlackAndRowsArePadded) {
    const StoredSize& s = GetParam();
    const Bytes b = ReadAsset(std::string(s.name) + ".ico");
    ASSERT_EQ(b.size() + 6, s.l);
    const std::size_t colorRows = 62, maskRows = colorRows + static_cast<std::size_t>(s.h) * s.x;
    const auto w = static_cast<std::size_t>(s.w);
    int opaque = 0;
    for (std::size_t row = 0; row < static_cast<std::size_t>(s.h); ++row) {
        const std::uint8_t* c = &b[colorRows + row * s.x];
        const std::uint8_t* k = &b[maskRows + row * s.m];
        for (std::size_t i = 0; i < w; ++i) {
            const bool transparent = (k[i / 8] >> (7 - i % 8)) & 1;
            if (transparent)
                ASSERT_EQ(c[3 * i] | c[3 * i + 1] | c[3 * i + 2], 0) << "stored row " << row << ", pixel " << i;
            else
                ++opaque;
        }
        for (std::size_t i = 3 * w; i < s.x; ++i) ASSERT_EQ(c[i], 0) << "colour padding, stored row " << row;
        for (std::size_t i = w; i < 8 * s.m; ++i)
            ASSERT_TRUE((k[i / 8] >> (7 - i % 8)) & 1) << "mask padding, stored row " << row << ", bit " << i;
    }
    EXPECT_GT(opaque, s.w * s.h / 3) << "the figure should fill most of its box";
}

// A click anywhere in the box should mostly land on the figure: a few pixels of empty border at most.
TEST_P(StoredPictureTest, FigureReachesNearEveryEdgeOfItsBox) {
    const StoredSize& s = GetParam();
    const Picture p = DecodeIcon(ReadAsset(std::string(s.name) + ".ico"));
    ASSERT_EQ(p.width, s.w);
    ASSERT_EQ(p.height, s.h);
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (!p.TransparentAt(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    constexpr int kMargin = 6;
    EXPECT_LE(left, kMargin);
    EXPECT_LE(top, kMargin);
    EXPECT_GE(right, p.width - 1 - kMargin);
    EXPECT_GE(bottom, p.height - 1 - kMargin);
}

TEST_P(StoredPictureTest, BuiltInCopyIsTheStoredFile) {
    const StoredSize& s = GetParam();
    const Bytes file = ReadAsset(std::string(s.name) + ".ico");
    const auto built = AssetBytes(s.name);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), built.begin(), built.end()));
}

INSTANTIATE_TEST_SUITE_P(Sprites, StoredPictureTest, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<StoredSize>& info) { return std::string(info.param.name); });

// FNV-1a, 64 bits: a fingerprint of bytes that must never change.
std::uint64_t Fingerprint(const Bytes& b, std::size_t from, std::size_t count) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (std::size_t i = from; i < from + count; ++i) h = (h ^ b.at(i)) * 0x100000001b3u;
    return h;
}

// The application icon: the stored-form 32 and 16 px images, byte for byte as first drawn, then for
// the large views a 32-bit 48 px image and a 256 px PNG, each with a transparent outside.
TEST(MainIconTest, HoldsTheFirst32And16ImagesThenA48And256ForLargeViews) {
    const Bytes b = ReadAsset("MainIcon.ico");
    ASSERT_GE(b.size(), 6u + 4 * 16u);
    EXPECT_EQ(U16(b, 2), 1u);
    ASSERT_EQ(U16(b, 4), 4u);
    constexpr std::uint32_t kBytes48 = 40 + 48 * 48 * 4 + 48 * 8;
    struct Entry {
        std::uint8_t side;  // 0 for 256
        std::uint32_t bits, bytes;  // bytes 0: any (the PNG)
    };
    const Entry entries[] = {{32, 24, 3240}, {16, 24, 872}, {48, 32, kBytes48}, {0, 32, 0}};
    std::size_t offsets[4] = {};
    std::size_t offset = 6 + 4 * 16;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t e = 6 + 16 * i;
        EXPECT_EQ(b.at(e), entries[i].side) << i;
        EXPECT_EQ(b.at(e + 1), entries[i].side) << i;
        EXPECT_EQ(U16(b, e + 4), 1u) << i;
        EXPECT_EQ(U16(b, e + 6), entries[i].bits) << i;
        if (entries[i].bytes != 0) {
            EXPECT_EQ(U32(b, e + 8), entries[i].bytes) << i;
        }
        EXPECT_EQ(U32(b, e + 12), offset) << i;
        offsets[i] = offset;
        offset += U32(b, e + 8);
    }
    ASSERT_EQ(b.size(), offset);
    EXPECT_EQ(Fingerprint(b, offsets[0], 3240 + 872), 0x0dc6ad4a362b0c5fu);

    const std::vector<Picture> images = DecodeStoredImages(b);
    ASSERT_EQ(images.size(), 2u);
    for (const Picture& p : images) {
        const int n = p.width - 1;
        EXPECT_TRUE(p.TransparentAt(0, 0) && p.TransparentAt(n, 0) && p.TransparentAt(0, n) && p.TransparentAt(n, n))
            << p.width;
        for (std::size_t i = 0; i < p.mask.size(); ++i)
            if (p.mask[i]) {
                ASSERT_EQ(p.color[i], 0u) << p.width << ": pixel " << i;
            }
    }
    EXPECT_EQ(images[0].width, 32);
    EXPECT_EQ(images[1].width, 16);

    // 48 px: a header of 48 x (2 x 48) at 32 bits, colour with alpha bottom row first, then the mask.
    const std::size_t at48 = offsets[2];
    EXPECT_EQ(U32(b, at48), 40u);
    EXPECT_EQ(U32(b, at48 + 4), 48u);
    EXPECT_EQ(U32(b, at48 + 8), 96u);
    EXPECT_EQ(U16(b, at48 + 14), 32u);
    const auto alpha48 = [&](int x, int y) {
        return b.at(at48 + 40 + static_cast<std::size_t>((47 - y) * 48 + x) * 4 + 3);
    };
    const auto mask48 = [&](int x, int y) {
        const std::size_t row = at48 + 40 + 48 * 48 * 4 + static_cast<std::size_t>(47 - y) * 8;
        return (b.at(row + static_cast<std::size_t>(x / 8)) >> (7 - x % 8)) & 1;
    };
    EXPECT_EQ(alpha48(0, 0), 0);
    EXPECT_EQ(mask48(0, 0), 1);
    EXPECT_EQ(alpha48(24, 20), 255);
    EXPECT_EQ(mask48(24, 20), 0);

    // 256 px: a PNG of the program's own reading.
    const RgbaImage png = DecodePng(std::span<const std::uint8_t>(b).subspan(offsets[3]));
    ASSERT_EQ(png.width, 256);
    ASSERT_EQ(png.height, 256);
    const auto alpha256 = [&](int x, int y) {
        return png.pixels.at((static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)) * 4 + 3);
    };
    EXPECT_EQ(alpha256(0, 0), 0);
    EXPECT_EQ(alpha256(255, 0), 0);
    EXPECT_EQ(alpha256(128, 100), 255);

    // The icon is not a sprite picture, nor all in the stored form; cut short, it is refused.
    EXPECT_THROW(DecodeIcon(b), EInvalidIcon);
    EXPECT_THROW(DecodeIconGroup(b), EInvalidIcon);
    EXPECT_THROW(DecodeStoredImages(Bytes(b.begin(), b.end() - 1)), EInvalidIcon);
}

// A picture whose colours and mask vary pixel by pixel, including colour under set mask bits.
Picture Pattern(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            p.color.push_back(static_cast<std::uint32_t>((static_cast<std::uint32_t>(x) * 2654435761u) ^ (static_cast<std::uint32_t>(y) * 40503u)) & 0xFFFFFFu);
            p.mask.push_back(static_cast<std::uint8_t>((x * 7 + y * 3) % 5 == 0));
        }
    return p;
}

TEST(IconCodecTest, DecodeUndoesEncodeAtEveryRowPadding) {
    // Widths that need 0..3 bytes of colour padding and 0..31 bits of mask padding.
    for (int w : {1, 2, 3, 4, 5, 7, 8, 31, 32, 33, 79, 255})
        for (int h : {1, 2, 49, 255}) {
            const Picture in = Pattern(w, h);
            const Bytes bytes = EncodeIcon({in});
            ASSERT_EQ(bytes.size(), 22 + IconImageBytes(w, h)) << w << "x" << h;
            const Picture out = DecodeIcon(bytes);
            ASSERT_EQ(out.width, w);
            ASSERT_EQ(out.height, h);
            ASSERT_EQ(out.mask, in.mask) << w << "x" << h;
            for (std::size_t i = 0; i < in.color.size(); ++i)
                ASSERT_EQ(out.color[i], in.mask[i] ? 0u : in.color[i]) << w << "x" << h << " pixel " << i;
        }
}

TEST(IconCodecTest, TopRowIsStoredLastAndLeftmostPixelInTheHighBit) {
    Picture p = Pattern(3, 2);
    p.color = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203};
    p.mask = {0, 1, 0, 0, 0, 1};
    const Bytes b = EncodeIcon({p});
    // Bottom row first: AABBCC as blue, green, red; its masked last pixel black; then three zero bytes.
    const Bytes bottom(b.begin() + 62, b.begin() + 74);
    EXPECT_EQ(bottom, (Bytes{0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b[62 + 12], 0x33);  // the top row, second in the file
    EXPECT_EQ(b[62 + 15], 0);     // masked
    EXPECT_EQ(b[62 + 24], 0b0010'0000 | 0b0001'1111);  // bottom mask row: its last pixel and the padding set
    EXPECT_EQ(b[62 + 24 + 3], 0xFF);
    EXPECT_EQ(b[62 + 24 + 4], 0b0100'0000 | 0b0001'1111);
    EXPECT_EQ(b.size(), 62u + 24u + 8u);
}

TEST(IconCodecTest, GroupKeepsImageOrderAndOffsets) {
    const Bytes b = EncodeIcon({Pattern(32, 32), Pattern(16, 16)});
    EXPECT_EQ(U32(b, 14), 3240u);
    EXPECT_EQ(U32(b, 18), 38u);
    EXPECT_EQ(U32(b, 30), 872u);
    EXPECT_EQ(U32(b, 34), 38u + 3240u);
    const std::vector<Picture> images = DecodeIconGroup(b);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width, 32);
    EXPECT_EQ(images[1].width, 16);
    EXPECT_EQ(images[1].mask, Pattern(16, 16).mask);
}

TEST(IconCodecTest, EncoderRefusesPicturesItCannotStore) {
    Picture wide = Pattern(256, 1), empty = Pattern(1, 1), short_ = Pattern(4, 4);
    empty.width = 0;
    short_.color.pop_back();
    EXPECT_THROW(EncodeIcon({wide}), EInvalidIcon);
    EXPECT_THROW(EncodeIcon({empty}), EInvalidIcon);
    EXPECT_THROW(EncodeIcon({short_}), EInvalidIcon);
}

// Each case spoils one field of a valid 5 x 3 picture; the decoder must refuse it.
struct Spoil {
    const char* what;
    std::function<void(Bytes&)> apply;
};
const Spoil kSpoils[] = {
    {"reserved field", [](Bytes& b) { Put16(b, 0, 1); }},
    {"cursor resource type", [](Bytes& b) { Put16(b, 2, 2); }},
    {"bitmap resource type", [](Bytes& b) { Put16(b, 2, 0); }},
    {"no images", [](Bytes& b) { Put16(b, 4, 0); }},
    {"two images for a sprite", [](Bytes& b) { Put16(b, 4, 2); }},
    {"zero width", [](Bytes& b) { b[6] = 0; }},
    {"zero height", [](Bytes& b) { b[7] = 0; }},
    {"directory width disagrees", [](Bytes& b) { b[6] = 6; }},
    {"directory height disagrees", [](Bytes& b) { b[7] = 2; }},
    {"palette colours", [](Bytes& b) { b[8] = 16; }},
    {"reserved entry byte", [](Bytes& b) { b[9] = 1; }},
    {"directory planes", [](Bytes& b) { Put16(b, 10, 2); }},
    {"directory 32 bits per pixel", [](Bytes& b) { Put16(b, 12, 32); }},
    {"directory 8 bits per pixel", [](Bytes& b) { Put16(b, 12, 8); }},
    {"image bytes too many", [](Bytes& b) { Put32(b, 14, U32(b, 14) + 1); }},
    {"image bytes too few", [](Bytes& b) { Put32(b, 14, U32(b, 14) - 1); }},
    {"image offset", [](Bytes& b) { Put32(b, 18, 23); }},
    {"image offset past the end", [](Bytes& b) { Put32(b, 18, 0xFFFFFFF0u); }},
    {"header size", [](Bytes& b) { Put32(b, 22, 108); }},
    {"header width disagrees", [](Bytes& b) { Put32(b, 26, 4); }},
    {"header height not doubled", [](Bytes& b) { Put32(b, 30, 3); }},
    {"header height negative", [](Bytes& b) { Put32(b, 30, static_cast<std::uint32_t>(-6)); }},
    {"header planes", [](Bytes& b) { Put16(b, 34, 0); }},
    {"header 32 bits per pixel", [](Bytes& b) { Put16(b, 36, 32); }},
    {"header 1 bit per pixel", [](Bytes& b) { Put16(b, 36, 1); }},
    {"run-length compression", [](Bytes& b) { Put32(b, 38, 1); }},
    {"bit-field compression", [](Bytes& b) { Put32(b, 38, 3); }},
    {"colour table", [](Bytes& b) { Put32(b, 54, 2); }},
    {"trailing byte", [](Bytes& b) { b.push_back(0); }},
    {"last byte missing", [](Bytes& b) { b.pop_back(); }},
};

class SpoiltIconTest : public testing::TestWithParam<Spoil> {};

TEST_P(SpoiltIconTest, IsRefused) {
    Bytes b = EncodeIcon({Pattern(5, 3)});
    ASSERT_NO_THROW(DecodeIcon(b));
    GetParam().apply(b);
    EXPECT_THROW(DecodeIcon(b), EInvalidIcon);
    EXPECT_THROW(DecodeIconGroup(b), EInvalidIcon);
}

INSTANTIATE_TEST_SUITE_P(Fields, SpoiltIconTest, testing::ValuesIn(kSpoils),
                         [](const testing::TestParamInfo<Spoil>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST(IconCodecTest, EveryTruncationIsRefused) {
    for (const Bytes& whole : {EncodeIcon({Pattern(5, 3)}), EncodeIcon({Pattern(32, 32), Pattern(16, 16)})})
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(DecodeIconGroup(cut), EInvalidIcon) << "first " << n << " of " << whole.size() << " bytes";
        }
}

TEST(IconCodecTest, GroupWithAMissingOrMisplacedImageIsRefused) {
    const Bytes good = EncodeIcon({Pattern(32, 32), Pattern(16, 16)});
    Bytes b = good;
    Put16(b, 4, 3);  // claims a third image
    EXPECT_THROW(DecodeIconGroup(b), EInvalidIcon);
    b = good;
    Put32(b, 34, U32(b, 34) + 4);  // second image not right after the first
    EXPECT_THROW(DecodeIconGroup(b), EInvalidIcon);
    b = good;
    b[22] = 17;  // second entry's size disagrees with its header
    EXPECT_THROW(DecodeIconGroup(b), EInvalidIcon);
}

}  // namespace
}  // namespace zerpo
