// The scene at a scale: logical sizes and motion as on a screen of the logical size, frames drawn in
// device pixels from the pictures for the scale, hit tests where the sprites are drawn, and the
// pixel layouts of the presented buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SceneFixture.h"
#include "forms/DeviceScale.h"

namespace zerpo {
namespace {

using testing::SceneFixture;

std::int32_t Round(double v) { return static_cast<std::int32_t>(std::lround(v)); }

TEST(ScaleTest, LogicalSizeIsTheDeviceSizeOverTheScaleRounded) {
    struct Case {
        double scale;
        std::int32_t deviceWidth, deviceHeight, width, height;
    };
    for (const Case& c : {Case{1, 1920, 1080, 1920, 1080}, Case{2, 3840, 2160, 1920, 1080},
                          Case{1.25, 1366, 768, 1093, 614}, Case{1.5, 2880, 1620, 1920, 1080},
                          Case{1.75, 1000, 701, 571, 401}, Case{2.5, 3000, 2000, 1200, 800},
                          Case{3, 3840, 2160, 1280, 720}, Case{4, 7, 5, 2, 1}}) {
        SceneFixture f;
        f.platform.scale = c.scale;
        TForm1& s = f.Create(c.deviceWidth, c.deviceHeight);
        EXPECT_EQ(s.Scale(), c.scale);
        EXPECT_EQ(s.Width(), c.width) << c.scale;
        EXPECT_EQ(s.Height(), c.height) << c.scale;
        EXPECT_EQ(s.DeviceWidth(), c.deviceWidth);
        EXPECT_EQ(s.DeviceHeight(), c.deviceHeight);
        // The pictures for the scale; the logical boxes stay those of the design.
        EXPECT_EQ(s.ImgCloud2->Width(), 196);
        EXPECT_EQ(s.ImgCloud2->Bitmap().Width(), Round(196 * c.scale));
        EXPECT_EQ(s.ImgCloud2->Bitmap().Height(), Round(98 * c.scale));
    }
}

TEST(ScaleTest, ScalesOutsideTheRangeAreClamped) {
    for (auto [given, used] : {std::pair{0.5, 1.0}, {-2.0, 1.0}, {std::nan(""), 1.0}, {9.0, 4.0}, {4.0, 4.0}}) {
        SceneFixture f;
        f.platform.scale = given;
        EXPECT_EQ(f.Create(800, 600).Scale(), used) << given;
    }
}

// The show at scale s on a screen s times the size is the show of the smaller screen: every draw,
// every place, every step.
TEST(ScaleTest, TheShowAtAScaleIsTheShowOfTheLogicalScreen) {
    for (double scale : {1.25, 1.5, 2.0, 3.0}) {
        SceneFixture plain, scaled;
        TForm1& a = plain.Create(1920, 1080, 4321);
        scaled.platform.scale = scale;
        TForm1& b = scaled.Create(Round(1920 * scale), Round(1080 * scale), 4321);
        // One random source for the process: each scene draws from its own run of it.
        std::uint32_t seedA = RandomSeed, seedB = RandomSeed;
        auto step = [](TForm1& scene, std::uint32_t& seed, bool dash) {
            RandomSeed = seed;
            if (dash) scene.Timer2Timer(nullptr);
            scene.Timer1Timer(nullptr);
            seed = RandomSeed;
        };
        for (int tick = 1; tick <= 3000; ++tick) {
            const bool dash = tick % 1000 == 0;
            plain.platform.clockMs = scaled.platform.clockMs = static_cast<std::uint32_t>(tick * 37);
            step(a, seedA, dash);
            step(b, seedB, dash);
            for (std::size_t k = 0; k < a.Sprites().Sprites().size(); ++k) {
                const TImage& x = *a.Sprites().Sprites()[k];
                const TImage& y = *b.Sprites().Sprites()[k];
                ASSERT_EQ(x.Box(), y.Box()) << scale << " " << x.Name() << " tick " << tick;
            }
        }
        EXPECT_EQ(a.FishBaseTop1, b.FishBaseTop1);
        EXPECT_EQ(a.CloudSpeed4, b.CloudSpeed4);
        EXPECT_EQ(a.DashState, b.DashState);
    }
}

// The frame drawn by hand: the background, then each sprite's picture for the scale, opaque pixels
// only, with its corner at the nearest device pixel.
std::vector<std::uint32_t> DrawnByHand(const TForm1& s) {
    const std::int32_t w = s.DeviceWidth(), h = s.DeviceHeight();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), s.Color());
    for (const auto& sprite : s.Sprites().Sprites()) {
        const SpriteBitmap& picture = sprite->Bitmap();
        const std::int32_t left = Round(sprite->Left() * s.Scale()), top = Round(sprite->Top() * s.Scale());
        for (std::int32_t y = 0; y < picture.Height(); ++y)
            for (std::int32_t x = 0; x < picture.Width(); ++x) {
                const std::int32_t dx = left + x, dy = top + y;
                if (dx < 0 || dy < 0 || dx >= w || dy >= h || !picture.Opaque(x, y)) continue;
                out[static_cast<std::size_t>(dy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(dx)] =
                    picture.Row(y)[x];
            }
    }
    return out;
}

std::vector<std::uint32_t> Pixels(const FrameStore& frame) {
    return {frame.Pixels(), frame.Pixels() + static_cast<std::size_t>(frame.Width()) * static_cast<std::size_t>(frame.Height())};
}

TEST(ScaleTest, FramesAreDrawnInDevicePixelsFromThePicturesForTheScale) {
    for (double scale : {1.0, 1.25, 1.5, 2.0}) {
        SceneFixture f;
        f.platform.scale = scale;
        TForm1& s = f.Create(Round(400 * scale), Round(300 * scale), 99);
        for (int tick = 1; tick <= 400; ++tick) {
            s.Timer1Timer(nullptr);
            if (tick == 100) {
                s.Timer2Timer(nullptr);  // a dash crosses
            }
            if (tick == 250) s.ImgFish4Click(s.ImgFish4);
            if (tick % 50 == 0) {
                f.Compose();  // incrementally, as a window presents
                ASSERT_EQ(Pixels(f.frame), DrawnByHand(s)) << "scale " << scale << " tick " << tick;
            }
        }
    }
}

TEST(ScaleTest, AChangeOfScaleDuringTheShowKeepsTheLayout) {
    // As when the show's window moves to a monitor of another scale: the device size follows.
    SceneFixture f;
    TForm1& s = f.Create(1600, 1000, 5);
    s.Timer1Timer(nullptr);
    const TRect before = s.ImgCloud3->Box();
    s.SetScale(2);
    s.SetDeviceSize(3200, 2000);
    EXPECT_EQ(s.Width(), 1600);
    EXPECT_EQ(s.ImgCloud3->Box(), before);
    f.Compose();
    EXPECT_EQ(Pixels(f.frame), DrawnByHand(s));
}

// A click catches the dash fish exactly where its picture is drawn, on every edge, at fractional
// scales too; the handlers see logical pixels.
TEST(ScaleTest, HitTestsFollowTheDrawnBoxAtFractionalScales) {
    for (double scale : {1.25, 1.5, 1.75, 2.5}) {
        SceneFixture f;
        f.platform.scale = scale;
        TForm1& s = f.Create(Round(640 * scale), Round(480 * scale));
        for (const auto& sprite : s.Sprites().Sprites()) sprite->SetLeft(5000);  // a clear sky
        s.ImgFish4->SetLeft(33);
        s.ImgFish4->SetTop(47);
        const std::int32_t left = Round(33 * scale), top = Round(47 * scale);
        const std::int32_t right = left + Round(79 * scale), bottom = top + Round(49 * scale);
        const std::int32_t midX = (left + right) / 2, midY = (top + bottom) / 2;
        struct Probe {
            std::int32_t x, y;
            bool inside;
        };
        const Probe probes[] = {{left, midY, true},       {left - 1, midY, false},  {right - 1, midY, true},
                                {right, midY, false},     {midX, top, true},        {midX, top - 1, false},
                                {midX, bottom - 1, true}, {midX, bottom, false},    {left, top, true},
                                {right - 1, bottom - 1, true}};
        std::uint32_t time = 0;
        for (const Probe& p : probes) {
            s.Fish4Caught = false;
            time += 1000;  // no two presses make a double press
            s.DispatchMouseDown(TMouseButton::mbLeft, p.x, p.y, ssLeft, time);
            s.DispatchMouseUp(TMouseButton::mbLeft, p.x, p.y, 0);
            EXPECT_EQ(s.Fish4Caught, p.inside) << "scale " << scale << " at " << p.x << "," << p.y;
        }
        // Over the open sky the move handler gets the logical pixel under the pointer.
        s.StartMouseX = s.StartMouseY = -1;
        s.DispatchMouseMove(Round(300 * scale) + 1, Round(200 * scale) + 1, 0);
        EXPECT_EQ(s.StartMouseX, 300);
        EXPECT_EQ(s.StartMouseY, 200);
    }
}

TEST(ScaleTest, MovesOverTheSkyBeyondTheSceneFollowTheMoveRules) {
    // A cover on another monitor reports movements outside the scene, left of it among them.
    for (double scale : {1.0, 1.5}) {
        SceneFixture f;
        f.platform.scale = scale;
        TForm1& s = f.Create(Round(800 * scale), Round(600 * scale));
        s.DispatchSkyMouseMove(-3, 10, 0);
        EXPECT_EQ(s.StartMouseX, ToLogical(-3, scale));
        EXPECT_LT(s.StartMouseX, 0);
        EXPECT_FALSE(s.CloseRequested());
        s.MoveCloses = false;  // a dash before the catch
        s.DispatchSkyMouseMove(-400, 10, 0);
        EXPECT_FALSE(s.CloseRequested());
        s.MoveCloses = true;
        // Over a sprite's place on the scene, a cover's movement is still one over the sky.
        const TRect cloud = s.ImgCloud1->DeviceBox();
        s.DispatchSkyMouseMove(cloud.Left + 1, cloud.Top + 1, 0);
        EXPECT_TRUE(s.CloseRequested());
    }
}

TEST(ScaleTest, RgbaFramesHoldTheSameColoursInCanvasByteOrder) {
    SceneFixture xrgb, rgba;
    xrgb.platform.scale = rgba.platform.scale = 1.5;
    for (SceneFixture* f : {&xrgb, &rgba}) {  // one after the other: they share the random source
        TForm1& s = f->Create(300, 200, 7);
        if (f == &rgba) s.SetPixelLayout(PixelLayout::Rgba);
        for (int tick = 0; tick < 30; ++tick) s.Timer1Timer(nullptr);
        s.ImgFish4Click(nullptr);
        f->Compose();
    }
    for (std::int32_t y = 0; y < 200; y += 3)
        for (std::int32_t x = 0; x < 300; x += 3) {
            const std::uint32_t c = xrgb.frame.PixelAt(x, y);
            std::uint32_t word = rgba.frame.PixelAt(x, y);
            unsigned char bytes[4];
            std::memcpy(bytes, &word, 4);
            ASSERT_EQ(bytes[0], (c >> 16) & 0xFF) << x << "," << y;
            ASSERT_EQ(bytes[1], (c >> 8) & 0xFF);
            ASSERT_EQ(bytes[2], c & 0xFF);
            ASSERT_EQ(bytes[3], 0xFF);
        }
}

// A 32-bit X visual's top byte is alpha: the same colours, every pixel opaque, sprites and sky alike.
TEST(ScaleTest, ArgbFramesAreXrgbFramesMadeOpaque) {
    SceneFixture xrgb, argb;
    xrgb.platform.scale = argb.platform.scale = 2.0;
    for (SceneFixture* f : {&xrgb, &argb}) {
        TForm1& s = f->Create(300, 200, 7);
        if (f == &argb) s.SetPixelLayout(PixelLayout::Argb);
        for (int tick = 0; tick < 30; ++tick) s.Timer1Timer(nullptr);
        s.ImgFish4Click(nullptr);
        f->Compose();
    }
    std::size_t sprite = 0;
    for (std::int32_t y = 0; y < 200; ++y)
        for (std::int32_t x = 0; x < 300; ++x) {
            const std::uint32_t c = xrgb.frame.PixelAt(x, y);
            ASSERT_EQ(argb.frame.PixelAt(x, y), 0xFF000000u | c) << x << "," << y;
            if (c != clNavy) ++sprite;
        }
    EXPECT_GT(sprite, 0u);  // the sprites were in the frame, not only the sky
}

}  // namespace
}  // namespace zerpo
