// Which receiver takes each pointer event: sprites over the open sky, capture by the left button,
// clicks and double presses.
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace zerpo {
namespace {

using testing::SceneFixture;

// A 1024 x 768 scene with the mouse's start point already stored, so any later move that reaches
// the scene away from it closes.
struct RoutingFixture : SceneFixture {
    TForm1& s;
    RoutingFixture() : s(Create(1024, 768)) { s.DispatchMouseMove(10, 700, 0); }
    void Place(TImage* sprite, std::int32_t left, std::int32_t top) {
        sprite->SetLeft(left);
        sprite->SetTop(top);
    }
    void Click(std::int32_t x, std::int32_t y, std::uint32_t t = 0) {
        s.DispatchMouseDown(TMouseButton::mbLeft, x, y, ssLeft, t);
        s.DispatchMouseUp(TMouseButton::mbLeft, x, y, 0);
    }
};

TEST(RoutingTest, MovesOverEnabledSpritesNeverReachTheScene) {
    RoutingFixture f;
    // Transparent corners count: the box's own corner pixel.
    for (TImage* sprite : {f.s.ImgCloud1, f.s.ImgCloud2, f.s.ImgCloud3, f.s.ImgCloud4, f.s.ImgCloud5}) {
        f.s.DispatchMouseMove(sprite->Left(), sprite->Top() + sprite->Height() - 1, 0);
        f.s.DispatchMouseMove(sprite->Left() + sprite->Width() - 1, std::max(sprite->Top(), 0), 0);
    }
    f.Place(f.s.ImgFish3, 100, 300);
    f.s.DispatchMouseMove(100, 300, 0);
    EXPECT_FALSE(f.s.CloseRequested());
}

TEST(RoutingTest, DisabledSwimmersArePassedOver) {
    RoutingFixture f;
    f.Place(f.s.ImgFish1, 200, 300);
    f.s.DispatchMouseMove(210, 310, 0);  // only ImgFish1 there: the scene takes it
    EXPECT_TRUE(f.s.CloseRequested());

    RoutingFixture g;
    g.Place(g.s.ImgFish4, 200, 300);
    g.Place(g.s.ImgFish2, 190, 290);  // disabled and in front of the dash fish
    g.s.DispatchMouseMove(210, 310, 0);
    EXPECT_FALSE(g.s.CloseRequested());
}

TEST(RoutingTest, ClicksOnTheDashFish) {
    struct Case {
        const char* what;
        bool coverWithCloud, coverWithSwimmer;
        bool caught;
    };
    const Case cases[] = {
        {"bare fish", false, false, true},
        {"a cloud's box over it, even a transparent corner", true, false, false},
        {"only a disabled swimmer over it", false, true, true},
    };
    for (const Case& c : cases) {
        RoutingFixture f;
        f.Place(f.s.ImgFish4, 400, 300);
        if (c.coverWithCloud) f.Place(f.s.ImgCloud1, 400 + 30, 300 + 20);
        if (c.coverWithSwimmer) f.Place(f.s.ImgFish1, 380, 290);
        f.Click(400 + 40, 300 + 30);
        EXPECT_EQ(f.s.Fish4Caught, c.caught) << c.what;
        EXPECT_FALSE(f.s.CloseRequested()) << c.what;  // presses and releases never end the show
    }
}

TEST(RoutingTest, ReleaseAfterTheFishMovedAwayIsNoClick) {
    RoutingFixture f;
    f.Place(f.s.ImgFish4, 400, 300);
    f.s.DispatchMouseDown(TMouseButton::mbLeft, 470, 320, ssLeft, 0);
    f.s.ImgFish4->SetLeft(400 + 15);  // the fish runs on while the button is down
    f.s.DispatchMouseUp(TMouseButton::mbLeft, 412, 320, 0);
    EXPECT_FALSE(f.s.Fish4Caught);

    RoutingFixture g;
    g.Place(g.s.ImgFish4, 400, 300);
    g.s.DispatchMouseDown(TMouseButton::mbLeft, 420, 320, ssLeft, 0);
    g.s.ImgFish4->SetLeft(415);
    g.s.DispatchMouseUp(TMouseButton::mbLeft, 420, 320, 0);  // still inside the box as it is now
    EXPECT_TRUE(g.s.Fish4Caught);
}

TEST(RoutingTest, HeldPressesCaptureTheirReceiver) {
    // Held on a sprite: moves anywhere go to the sprite, until the release.
    RoutingFixture f;
    f.Place(f.s.ImgFish4, 400, 300);
    f.s.DispatchMouseDown(TMouseButton::mbLeft, 410, 310, ssLeft, 0);
    f.s.DispatchMouseMove(900, 720, ssLeft);
    EXPECT_FALSE(f.s.CloseRequested());
    f.s.DispatchMouseUp(TMouseButton::mbLeft, 900, 720, 0);
    EXPECT_FALSE(f.s.Fish4Caught);
    f.s.DispatchMouseMove(901, 720, 0);
    EXPECT_TRUE(f.s.CloseRequested());

    // Held on the background: moves over sprites go to the scene and end the show.
    RoutingFixture g;
    g.s.DispatchMouseDown(TMouseButton::mbLeft, 10, 700, ssLeft, 0);
    const TImage* cloud = g.s.ImgCloud4;
    g.s.DispatchMouseMove(cloud->Left() + 5, cloud->Top() + 5, ssLeft);
    EXPECT_TRUE(g.s.CloseRequested());
}

TEST(RoutingTest, RightButtonDoesNotCaptureAndClicksNothing) {
    RoutingFixture f;
    f.Place(f.s.ImgFish4, 400, 300);
    f.s.DispatchMouseDown(TMouseButton::mbRight, 410, 310, ssRight, 0);
    f.s.DispatchMouseUp(TMouseButton::mbRight, 410, 310, 0);
    EXPECT_FALSE(f.s.Fish4Caught);
    f.s.DispatchMouseDown(TMouseButton::mbRight, 410, 310, ssRight, 0);
    f.s.DispatchMouseMove(20, 700, ssRight);  // not captured: open sky reaches the scene
    EXPECT_TRUE(f.s.CloseRequested());
}

TEST(RoutingTest, SecondPressOfADoublePressStartsNoClick) {
    struct Case {
        std::uint32_t secondAt;
        std::int32_t dx;
        bool secondClicks;
    };
    const Case cases[] = {
        {100, 0, false},  // within time and distance
        {500, 2, false},  // at the limits
        {501, 0, true},   // too late
        {100, 3, true},   // too far
    };
    for (const Case& c : cases) {
        RoutingFixture f;
        f.Place(f.s.ImgFish4, 400, 300);
        f.Click(420, 320, 1000);
        ASSERT_TRUE(f.s.Fish4Caught);
        f.s.Fish4Caught = false;
        f.Click(420 + c.dx, 320, 1000 + c.secondAt);
        EXPECT_EQ(f.s.Fish4Caught, c.secondClicks) << c.secondAt << " ms, " << c.dx << " px";
    }
    // A third press starts a new pair and clicks again.
    RoutingFixture g;
    g.Place(g.s.ImgFish4, 400, 300);
    g.Click(420, 320, 0);
    g.Click(420, 320, 100);
    g.s.Fish4Caught = false;
    g.Click(420, 320, 200);
    EXPECT_TRUE(g.s.Fish4Caught);
}

}  // namespace
}  // namespace zerpo
