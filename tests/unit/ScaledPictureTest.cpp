// Sprite pictures for a scale factor: their sizes, the stored picture each one comes from, the
// resampler's arithmetic on small hand-made images, the mask rule and edges that are drawn, not
// enlarged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "forms/Assets.h"
#include "forms/Exceptions.h"
#include "forms/IconCodec.h"
#include "forms/PngCodec.h"
#include "forms/ScaledPicture.h"

namespace zerpo {
namespace {

const char* const kSprites[] = {"ImgFish1",  "ImgFish2",  "ImgFish3",  "ImgFish4",  "ImgFish5",
                                "ImgCloud1", "ImgCloud2", "ImgCloud3", "ImgCloud4", "ImgCloud5"};
const double kScales[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4};

void ExpectSame(const Picture& a, const Picture& b) {
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_TRUE(a.mask == b.mask) << "masks differ";
    EXPECT_TRUE(a.color == b.color) << "colours differ";
}

bool Same(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.mask == b.mask && a.color == b.color;
}

double OpaqueShare(const Picture& p) {
    std::size_t opaque = 0;
    for (std::uint8_t m : p.mask) opaque += m == 0;
    return static_cast<double>(opaque) / static_cast<double>(p.mask.size());
}

// The rendered picture as assets/ holds it, before the build prepares it.
RgbaImage Rendered(const std::string& name, int k) {
    std::ifstream in(std::string(ZERPO_SOURCE_DIR) + "/assets/" + name + "@" + std::to_string(k) + "x.png",
                     std::ios::binary);
    EXPECT_TRUE(in) << name;
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return DecodePng(png);
}

TEST(ScaledPictureTest, SizeIsThe1xSizeTimesTheScaleRounded) {
    for (const char* name : kSprites) {
        const Picture icon = DecodeIcon(AssetBytes(name));
        for (double s : kScales) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(s));
            const Picture p = PictureForScale(name, s);
            ASSERT_EQ(p.width, std::lround(icon.width * s));
            ASSERT_EQ(p.height, std::lround(icon.height * s));
            ASSERT_EQ(p.color.size(), static_cast<std::size_t>(p.width * p.height));
            ASSERT_EQ(p.mask.size(), p.color.size());
            // The same figure: it fills as much of its box as at 1x; and black under the mask.
            EXPECT_NEAR(OpaqueShare(p), OpaqueShare(icon), 0.03);
            for (std::size_t i = 0; i < p.mask.size(); ++i)
                if (p.mask[i]) {
                    ASSERT_EQ(p.color[i], 0u) << "pixel " << i;
                }
        }
    }
}

// The built-in pictures are prepared at build time; every scale gives exactly what the rendered PNG
// files give when decoded, cleaned and resampled at run time.
TEST(ScaledPictureTest, EachScaleComesFromItsStoredPicture) {
    for (const char* name : kSprites) {
        SCOPED_TRACE(name);
        ExpectSame(PictureForScale(name, 1), DecodeIcon(AssetBytes(name)));
        const RgbaImage two = Rendered(name, 2), three = Rendered(name, 3);
        ExpectSame(PictureForScale(name, 2), SpritePicture(two));
        ExpectSame(PictureForScale(name, 3), SpritePicture(three));
        // Between the stored sizes: down from the next larger one; above 3, up from 3x.
        const Picture icon = DecodeIcon(AssetBytes(name));
        for (double s : {1.25, 1.5, 2.5, 3.5}) {
            SCOPED_TRACE(s);
            const int w = static_cast<int>(std::lround(icon.width * s)), h = static_cast<int>(std::lround(icon.height * s));
            const Picture p = PictureForScale(name, s);
            const Picture fromTwo = SpritePicture(ResampleImage(two, w, h));
            const Picture fromThree = SpritePicture(ResampleImage(three, w, h));
            EXPECT_TRUE(Same(p, s < 2 ? fromTwo : fromThree));
            EXPECT_FALSE(Same(p, s < 2 ? fromThree : fromTwo));
        }
    }
}

TEST(ScaledPictureTest, ScalesOutsideOneToFourAreClamped) {
    const Picture one = PictureForScale("ImgFish4", 1), four = PictureForScale("ImgFish4", 4);
    for (double s : {0.0, 0.5, -2.0, std::numeric_limits<double>::quiet_NaN()}) EXPECT_TRUE(Same(PictureForScale("ImgFish4", s), one)) << s;
    for (double s : {4.01, 8.0, std::numeric_limits<double>::infinity()}) EXPECT_TRUE(Same(PictureForScale("ImgFish4", s), four)) << s;
}

TEST(ScaledPictureTest, OnlySpritesHaveLargerPictures) {
    EXPECT_THROW(PictureForScale("ImgFish6", 2), EInvalidIcon);
    EXPECT_THROW(PictureForScale("MainIcon", 1.5), EInvalidIcon);
}

// ---- The resampler on hand-made images ----

RgbaImage Image(int w, int h, std::vector<std::uint8_t> pixels) {
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(w * h * 4));
    return {w, h, std::move(pixels)};
}

TEST(ResampleTest, TwoByTwoToOneIsTheMeanWeightedByAlpha) {
    // Red, blue, an invisible green and a half-covered grey: the green must not tint the result.
    const RgbaImage in = Image(2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 0, 100, 100, 100, 128});
    // alpha (255 + 255 + 0 + 128) / 4 = 159.5; red (255 * 255 + 128 * 100) / 638 = 121.98 ...
    EXPECT_EQ(ResampleImage(in, 1, 1).pixels, (std::vector<std::uint8_t>{122, 20, 122, 160}));
    const Picture p = ResampleRgba(in, 1, 1);
    EXPECT_EQ(p.mask, std::vector<std::uint8_t>{0});
    EXPECT_EQ(p.color, std::vector<std::uint32_t>{0x7A147A});
}

TEST(ResampleTest, FractionalCoverageWeighsEachPixelByItsShare) {
    const struct {
        const char* what;
        RgbaImage in;
        int w, h;
        std::vector<std::uint8_t> out;
    } cases[] = {
        // Three to two: each new pixel takes one old pixel whole and half of the middle one.
        {"3x1 to 2x1", Image(3, 1, {0, 0, 0, 255, 90, 0, 0, 255, 180, 0, 0, 255}), 2, 1,
         {30, 0, 0, 255, 150, 0, 0, 255}},
        // A transparent middle pixel thins the alpha but leaves the colour alone.
        {"3x1 to 2x1 through a hole", Image(3, 1, {200, 0, 0, 255, 0, 255, 0, 0, 200, 0, 0, 255}), 2, 1,
         {200, 0, 0, 170, 200, 0, 0, 170}},
        // Two to three: the middle pixel straddles both.
        {"2x1 to 3x1", Image(2, 1, {0, 0, 0, 255, 90, 0, 0, 255}), 3, 1, {0, 0, 0, 255, 45, 0, 0, 255, 90, 0, 0, 255}},
        // Three by three to two by two: shares 4, 2, 2 and 1 of 9.
        {"3x3 to 2x2", Image(3, 3, {0,  0, 0, 255, 90, 0, 0, 255, 9, 0, 0, 255,  //
                                    180, 0, 0, 255, 90, 0, 0, 255, 9, 0, 0, 255,  //
                                    18, 0, 0, 255, 18, 0, 0, 255, 9, 0, 0, 255}),
         2, 2, {70, 0, 0, 255, 36, 0, 0, 255, 62, 0, 0, 255, 20, 0, 0, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(ResampleImage(c.in, c.w, c.h).pixels, c.out) << c.what;
}

TEST(ResampleTest, AlphaOf128OrMoreIsOpaque) {
    const struct {
        std::uint8_t left, right;  // alphas of a 2 x 1 image of one colour, resampled to 1 x 1
        bool opaque;
    } cases[] = {{127, 127, false}, {128, 128, true}, {255, 0, true}, {254, 0, false}, {255, 1, true}, {0, 0, false}};
    for (const auto& c : cases) {
        const RgbaImage in = Image(2, 1, {10, 20, 30, c.left, 10, 20, 30, c.right});
        const Picture p = ResampleRgba(in, 1, 1);
        EXPECT_EQ(p.mask[0] == 0, c.opaque) << int{c.left} << " + " << int{c.right};
        EXPECT_EQ(p.color[0], c.opaque ? 0x0A141Eu : 0u) << int{c.left} << " + " << int{c.right};
        // Without resampling the same rule holds pixel by pixel.
        const Picture q = PictureFromRgba(in);
        EXPECT_EQ(q.mask, (std::vector<std::uint8_t>{c.left < 128, c.right < 128}));
    }
}

TEST(ResampleTest, SameSizeKeepsEveryVisiblePixel) {
    RgbaImage in{17, 11, {}};
    std::uint32_t noise = 7;
    for (int i = 0; i < 17 * 11 * 4; ++i) {
        noise = noise * 1103515245u + 12345u;
        in.pixels.push_back(static_cast<std::uint8_t>(i % 4 == 3 ? 1 + (noise >> 24) % 255 : noise >> 24));
    }
    EXPECT_EQ(ResampleImage(in, 17, 11).pixels, in.pixels);
}

TEST(ResampleTest, SizesOutOfRangeAreRefused) {
    const RgbaImage in = Image(1, 1, {1, 2, 3, 255});
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-4, 4}, {8193, 1}, {1, 8193}})
        EXPECT_THROW(ResampleImage(in, w, h), EInvalidPicture) << w << "x" << h;
    EXPECT_THROW(ResampleImage(RgbaImage{}, 1, 1), EInvalidPicture);
}

// ---- Edges ----

TEST(SpritePictureTest, CleansLonePointsAndPinholesAsThe1xPicturesAre) {
    // '#' opaque, 'h' a transparent hole with its own faint colour, 'o' one with none, '.' empty.
    const char* const rows[] = {
        "........",
        ".####...",
        ".#h###..",
        ".####.#.",
        ".#o#....",
        ".###....",
        "........",
    };
    RgbaImage in{8, 7, {}};
    for (const char* row : rows)
        for (const char* c = row; *c; ++c) {
            const std::uint8_t alpha = *c == '#' ? 255 : *c == 'h' ? 60 : 0;
            const std::uint8_t red = *c == '#' ? 100 : *c == 'h' ? 250 : 0;
            in.pixels.insert(in.pixels.end(), {red, 40, 4, alpha});
        }
    const Picture p = SpritePicture(in);
    // The hole with a colour keeps it (H), the empty one takes its neighbours' mean; the pixel at
    // (5, 2) sticking out and the lone one at (6, 3) go.
    std::string got;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 8; ++x) got += p.TransparentAt(x, y) ? '.' : p.ColorAt(x, y) == 0xFA2804 ? 'H' : '#';
        got += '\n';
    }
    EXPECT_EQ(got, "........\n.####...\n.#H##...\n.####...\n.###....\n.###....\n........\n");
    EXPECT_EQ(p.ColorAt(2, 4), 0x642804u);
    EXPECT_EQ(p.ColorAt(5, 2), 0u);
}

// Rows equal to the row above, among rows that show some of the figure: a nearest-neighbour
// enlargement by 1.5 repeats every second row; a picture drawn at its size hardly ever does.
int RepeatedRows(const Picture& p) {
    int repeated = 0;
    for (int y = 1; y < p.height; ++y) {
        bool same = true, figure = false;
        for (int x = 0; x < p.width && same; ++x) {
            same = p.TransparentAt(x, y) == p.TransparentAt(x, y - 1) && p.ColorAt(x, y) == p.ColorAt(x, y - 1);
            figure = figure || !p.TransparentAt(x, y);
        }
        repeated += same && figure;
    }
    return repeated;
}

Picture Enlarged(const Picture& p, int w, int h) {
    Picture out;
    out.width = w;
    out.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x * p.width / w, sy = y * p.height / h;
            out.color.push_back(p.ColorAt(sx, sy));
            out.mask.push_back(p.TransparentAt(sx, sy) ? 1 : 0);
        }
    return out;
}

TEST(SpritePictureTest, FractionalScalesAreDrawnNotEnlarged) {
    for (const char* name : kSprites) {
        const Picture icon = DecodeIcon(AssetBytes(name));
        for (double s : {1.25, 1.5, 2.5, 3.5}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(s));
            const Picture p = PictureForScale(name, s);
            const Picture blocks = Enlarged(icon, p.width, p.height);
            EXPECT_GE(RepeatedRows(blocks), p.height / 6);  // the measure sees blocks where there are some
            EXPECT_LE(RepeatedRows(p), 2);
        }
    }
}

}  // namespace
}  // namespace zerpo
