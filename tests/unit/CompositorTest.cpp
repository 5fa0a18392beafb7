// Frames: the background, transparency, clipping at every edge, and incremental frames equal to
// frames composed from scratch.
#include <algorithm>

#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace zerpo {
namespace {

using testing::SceneFixture;

// The whole frame composed anew into a second frame.
std::vector<std::uint32_t> FromScratch(const TForm1& s) {
    // A second store keeps this reference picture apart from the frame under test, so composing it
    // cannot repair a stale pixel there.
    FrameStore fresh;
    fresh.Resize(s.DeviceWidth(), s.DeviceHeight());
    ComposeArea(s.Sprites(), s.Color(), fresh.Buffer(), TRect{0, 0, s.DeviceWidth(), s.DeviceHeight()});
    // Copies the pixels out because the store dies on return. Both factors are widened before the
    // product, so it is not computed in 32 bits.
    return {fresh.Pixels(), fresh.Pixels() + static_cast<std::size_t>(fresh.Width()) * static_cast<std::size_t>(fresh.Height())};
}

// A copy as a vector lets == compare size as well as pixels with FromScratch.
std::vector<std::uint32_t> Current(const FrameStore& c) {
    return {c.Pixels(), c.Pixels() + static_cast<std::size_t>(c.Width()) * static_cast<std::size_t>(c.Height())};
}

TEST(CompositorTest, TransparentPixelsShowWhatLiesBelow) {
    SceneFixture f;
    TForm1& s = f.Create(400, 300);
    for (const auto& sprite : s.Sprites().Sprites()) sprite->SetLeft(1000);  // clear the stage
    s.ImgFish4->SetLeft(50);
    s.ImgFish4->SetTop(50);
    f.Compose();
    const SpriteBitmap& fish = s.ImgFish4->Bitmap();
    // With two backgrounds, a pixel wrongly taken from a fixed colour cannot match both times.
    for (TColor background : {clBlack, clNavy}) {
        s.SetColor(background);
        f.Compose();
        for (std::int32_t y = 0; y < fish.Height(); ++y)
            for (std::int32_t x = 0; x < fish.Width(); ++x) {
                const std::uint32_t expected = fish.Opaque(x, y) ? fish.Row(y)[x] : background;
                ASSERT_EQ(f.frame.PixelAt(50 + x, 50 + y), expected) << x << "," << y;
            }
        // The corner lies outside the fish, which starts at 50,50, so it must show the plain
        // background.
        EXPECT_EQ(f.frame.PixelAt(0, 0), background);
    }
    // Over a lower sprite, a transparent pixel shows that sprite.
    s.ImgCloud1->SetLeft(40);
    s.ImgCloud1->SetTop(40);
    f.Compose();
    EXPECT_EQ(Current(f.frame), FromScratch(s));
}

TEST(CompositorTest, ClippingAtEveryEdge) {
    // On the 400x300 stage, 380 leaves at most 20 columns in view and 280 at most 20 rows. A left
    // of 400 is the first column past the edge, so nothing of the fish may show.
    const std::pair<std::int32_t, std::int32_t> places[] = {
        {-40, 100}, {380, 100}, {150, -20}, {150, 280}, {-40, -20}, {380, 280}, {-79, 100}, {400, 100}, {-200, -200},
    };
    for (auto [left, top] : places) {
        SceneFixture f;
        TForm1& s = f.Create(400, 300);
        // Uses up the marks of the new scene, so the next Compose has just the move to handle: the
        // place left and the place entered.
        f.Compose();
        s.ImgFish4->SetLeft(left);
        s.ImgFish4->SetTop(top);
        const auto rects = f.Compose();
        // An empty list passes this loop; a place that was not repainted shows up in the
        // comparison with the fresh frame below.
        for (const TRect& r : rects) {
            EXPECT_GE(r.Left, 0);
            EXPECT_GE(r.Top, 0);
            EXPECT_LE(r.Right, 400);
            EXPECT_LE(r.Bottom, 300);
        }
        EXPECT_EQ(Current(f.frame), FromScratch(s)) << left << "," << top;
    }
}

TEST(CompositorTest, FirstFrameOverAShownBackgroundWritesOnlyTheSprites) {
    // At scale 2 the 960x540 scene fills 1920x1080 device pixels, and all coordinates below are
    // device pixels.
    for (const double scale : {1.0, 2.0}) {
        SceneFixture f;
        TForm1& s = f.Create(960, 540);
        s.SetScaledDeviceSize(scale, static_cast<std::int32_t>(960 * scale), static_cast<std::int32_t>(540 * scale));
        const std::vector<std::uint32_t> scratch = FromScratch(s);
        // Marks pixels nobody wrote. It has to differ from the scene's background, or a needless
        // background write would go unnoticed.
        constexpr std::uint32_t kUntouched = 0x00ABCDEFu;
        FrameStore target;
        target.Resize(s.DeviceWidth(), s.DeviceHeight());
        std::fill_n(target.Buffer().pixels, scratch.size(), kUntouched);
        const auto rects = s.ComposeSpritesOnly(target.Buffer());
        std::int64_t area = 0;
        // Overlapping rectangles count twice, so the sum is never less than the area covered. At
        // scale 1 it must stay below 960 * 540 / 2 = 259200.
        for (const TRect& r : rects) area += std::int64_t{r.Width()} * r.Height();
        EXPECT_GT(area, 0);
        EXPECT_LT(area, std::int64_t{s.DeviceWidth()} * s.DeviceHeight() / 2) << scale;
        // Inside the rectangles the frame is the whole frame's; outside nothing was written, and
        // what the window shows there (the background) is the whole frame's too.
        for (std::int32_t y = 0; y < s.DeviceHeight(); ++y)
            for (std::int32_t x = 0; x < s.DeviceWidth(); ++x) {
                const bool inside = std::any_of(rects.begin(), rects.end(), [&](const TRect& r) {
                    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                });
                // Row by row without padding: at scale 1, pixel 3,2 is element 2 * 960 + 3 = 1923.
                const std::uint32_t expected = scratch[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.DeviceWidth()) +
                                                       static_cast<std::size_t>(x)];
                ASSERT_EQ(target.PixelAt(x, y), inside ? expected : kUntouched) << scale << " " << x << "," << y;
                if (!inside) {
                    ASSERT_EQ(expected, s.Color()) << scale << " " << x << "," << y;
                }
            }
        // The marks are spent: until something moves there is nothing more to compose.
        EXPECT_TRUE(s.ComposeFrame(target.Buffer(), false).empty());
    }
}

TEST(CompositorTest, OnlyWhatChangedIsRecomposed) {
    SceneFixture f;
    TForm1& s = f.Create(1920, 1080);
    f.Compose();
    s.Timer1Timer(nullptr);
    std::int64_t area = 0;
    for (const TRect& r : f.Compose()) area += std::int64_t{r.Width()} * r.Height();
    // A quarter of the screen is 518400 pixels; repainting everything on a tick would exceed it
    // fourfold.
    EXPECT_LT(area, 1920 * 1080 / 4);
    EXPECT_GT(area, 0);
    EXPECT_TRUE(f.Compose().empty());  // nothing moved since
    // A new background can alter pixels anywhere, so one rectangle covering the whole frame is
    // expected.
    s.SetColor(clNavy);
    const auto all = f.Compose();
    // Stops here on a wrong count, since the next line reads the first element.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (TRect{0, 0, 1920, 1080}));
}

TEST(CompositorTest, IncrementalFramesEqualFramesFromScratchOverLongRuns) {
    struct Case {
        std::int32_t width, height;
        bool preview;
        std::uint32_t clock;
    };
    for (const Case& c : {Case{640, 400, false, 0}, Case{152, 112, true, 777}, Case{300, 90, false, 4242}}) {
        SceneFixture f;
        TForm1& s = f.Create(c.width, c.height, c.clock, c.preview);
        // The seed is global and outlives the fixture, so each case sets it again, after Create,
        // to make the run repeatable.
        RandomSeed = c.clock;
        std::uint32_t events = c.clock;
        for (int tick = 1; tick <= 6000; ++tick) {
            // Unsigned arithmetic wraps modulo 2^32. From clock 0 the first value is 12345: 12345
            // % 251 is 46, so the clock stays, and 12345 % 7 is 4, so that tick is not composed.
            events = events * 1103515245u + 12345u;  // our own sequence, apart from the scene's
            if (events % 251 == 0) {
                // The clock is set before the timer handler runs and stays within one day of
                // milliseconds.
                f.platform.clockMs = events % 86'400'000u;
                s.Timer2Timer(nullptr);
            }
            if (tick == 2500) s.ImgFish4Click(s.ImgFish4);
            // Resizes in mid-run, before the tick's own step: 640x400 becomes 677x411, and the
            // later comparisons use the new size.
            if (tick == 4000) s.SetDeviceSize(c.width + 37, c.height + 11);
            s.Timer1Timer(nullptr);
            // Composes on three of seven remainders, so the changes of several ticks pile up in
            // between and none may be lost.
            if (events % 7 < 3) {
                f.Compose();
                // The message names the case's starting size, even after the resize.
                ASSERT_EQ(Current(f.frame), FromScratch(s)) << c.width << "x" << c.height << " tick " << tick;
            }
        }
    }
}

}  // namespace
}  // namespace zerpo
