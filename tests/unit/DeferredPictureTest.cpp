// Pictures made after the first frame: a deferred sprite's picture waits until the layer's deferred
// pictures are made or it is drawn, while its box is already the picture's; the scene's dash fish
// wait until the first tick after a frame, and are drawn from the same picture as ever.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "SceneFixture.h"
#include "forms/ScaledPicture.h"
#include "forms/SpriteLayer.h"

namespace zerpo {
namespace {

// A solid picture of the promised size for any scale, counting the scales it was asked for.
PictureSource Counted(int w, int h, std::map<double, int>& calls) {
    return [w, h, &calls](double s) {
        ++calls[s];
        Picture p;
        p.width = static_cast<int>(std::lround(w * s));
        p.height = static_cast<int>(std::lround(h * s));
        p.color.assign(static_cast<std::size_t>(p.width * p.height), 0xFFFFFF);
        p.mask.assign(p.color.size(), 0);
        return p;
    };
}

TEST(DeferredPictureTest, WaitsUntilMadeOrDrawnThenFollowsEveryScale) {
    std::map<double, int> nearCalls, farCalls;
    SpriteLayer layer(400, 300);
    TImage& near = layer.Add("near", Counted(30, 20, nearCalls), 10, 10, TAnchors::LeftTop, true);
    TImage& far = layer.Add("far", Counted(25, 15, farCalls), 100, 100, TAnchors::LeftTop, true);
    far.DeferPicture();

    layer.SetDevice(2, 800, 600);
    EXPECT_EQ(nearCalls[2], 1);
    EXPECT_EQ(farCalls[2], 0);
    // Placed, sized and clickable as if it had its picture.
    EXPECT_EQ(far.DeviceBox(), (TRect{200, 200, 250, 230}));
    EXPECT_EQ(layer.HitTest(249, 229), &far);
    // Drawn: made then, once.
    EXPECT_EQ(far.Bitmap().Width(), 50);
    EXPECT_EQ(far.Bitmap().Height(), 30);
    EXPECT_EQ(farCalls[2], 1);

    // Another scale before the deferred pictures are made: it waits again, until they are.
    layer.SetDevice(1.5, 600, 450);
    EXPECT_EQ(farCalls[1.5], 0);
    EXPECT_EQ(far.DeviceBox(), (TRect{150, 150, 188, 173}));
    layer.MakeDeferredPictures();
    EXPECT_EQ(farCalls[1.5], 1);
    EXPECT_EQ(far.DeviceBox(), (TRect{150, 150, 188, 173}));
    layer.MakeDeferredPictures();
    EXPECT_EQ(farCalls[1.5], 1);

    // From then on every scale makes every picture at once, as for the others.
    layer.SetDevice(3, 1200, 900);
    EXPECT_EQ(farCalls[3], 1);
    EXPECT_EQ(nearCalls[3], 1);
    EXPECT_EQ(near.DeviceBox(), (TRect{30, 30, 120, 90}));
}

// The pixels of `sprite` in the frame, where its picture is opaque, against the picture itself.
void ExpectDrawnFrom(testing::SceneFixture& f, const TImage& sprite, const Picture& picture) {
    const TRect box = sprite.DeviceBox();
    ASSERT_EQ(box.Width(), picture.width);
    ASSERT_EQ(box.Height(), picture.height);
    int opaque = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (picture.TransparentAt(x, y)) continue;
            ++opaque;
            ASSERT_EQ(f.frame.Buffer().Row(box.Top + y)[box.Left + x] & 0xFFFFFFu, picture.ColorAt(x, y))
                << sprite.Name() << " at " << x << "," << y;
        }
    EXPECT_GT(opaque, 0);
}

TEST(DeferredPictureTest, DashFishAreDrawnFromTheirPictureForTheScale) {
    for (double scale : {1.5, 2.0}) {
        SCOPED_TRACE(scale);
        testing::SceneFixture f;
        f.platform.scale = scale;
        TForm1& s = f.Create(static_cast<int>(800 * scale), static_cast<int>(600 * scale));
        s.Timer1.OnTimer(&s.Timer1);  // a tick before any frame
        f.Compose();
        s.Timer1.OnTimer(&s.Timer1);  // the tick after the first frame
        for (const auto& sprite : s.Sprites().Sprites()) sprite->SetLeft(-2000);  // nothing in front
        s.ImgFish4->SetLeft(100);
        s.ImgFish4->SetTop(100);
        s.ImgFish5->SetLeft(400);
        s.ImgFish5->SetTop(400);
        f.Compose();
        ExpectDrawnFrom(f, *s.ImgFish4, PictureForScale("ImgFish4", scale));
        ExpectDrawnFrom(f, *s.ImgFish5, PictureForScale("ImgFish5", scale));
    }
}

}  // namespace
}  // namespace zerpo
