// The tick: swimmers' sway and re-entry, cloud drift, the dashes, the dash chooser and the catch.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "SceneFixture.h"

namespace zerpo {
namespace {

using testing::SceneFixture;

TEST(SwayTest, OffsetTruncatesTowardZeroFromTheLeftBeforeTheMove) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 200}, {100, 242}, {-100, 158}, {157, 249}};
    for (auto [left, top] : cases) {
        SceneFixture f;
        TForm1& s = f.Create(1024, 768);
        s.ImgFish1->SetLeft(left);
        s.FishBaseTop1 = 200;
        s.FishPhase1 = 0.0;
        s.FishSpeed1 = 3;
        s.Timer1Timer(nullptr);
        EXPECT_EQ(s.ImgFish1->Top(), top) << "Left " << left;
        EXPECT_EQ(s.ImgFish1->Left(), left + 3);
    }
}

TEST(SwayTest, PhaseShiftsTheWave) {
    SceneFixture f;
    TForm1& s = f.Create(1024, 768);
    s.ImgFish2->SetLeft(60);
    s.FishBaseTop2 = 100;
    s.FishPhase2 = 40.0;  // x = 1.00
    s.Timer1Timer(nullptr);
    EXPECT_EQ(s.ImgFish2->Top(), 142);
}

TEST(ReentryTest, StrictComparisonsAtTheEdges) {
    struct Case {
        const char* sprite;
        std::int32_t leftAfterMove;
        std::int32_t expectedLeft;  // after the tick
    };
    // Scene 1024 wide; widths 154 (ImgFish1), 167 (ImgFish2), 161 (ImgCloud1).
    const Case cases[] = {
        {"ImgFish1", 1024, 1024}, {"ImgFish1", 1025, -154},
        {"ImgFish2", -167, -167}, {"ImgFish2", -168, 1024},
        {"ImgCloud1", 1024, 1024}, {"ImgCloud1", 1025, -161},
    };
    for (const Case& c : cases) {
        SceneFixture f;
        TForm1& s = f.Create(1024, 768);
        s.FishSpeed1 = 3;
        s.FishSpeed2 = 3;
        s.CloudSpeed1 = 1;
        TImage* sprite = s.Sprites().Find(c.sprite);
        const std::int32_t step = sprite == s.ImgFish2 ? -3 : sprite == s.ImgFish1 ? 3 : 1;
        sprite->SetLeft(c.leftAfterMove - step);
        s.Timer1Timer(nullptr);
        EXPECT_EQ(sprite->Left(), c.expectedLeft) << c.sprite << " " << c.leftAfterMove;
    }
}

TEST(ReentryTest, Fish3ComesBackAtTheFirstTickWithDrawsInOrder) {
    struct Case {
        std::int32_t width, height;
        bool preview;
        std::int32_t baseTop, speed;
        double phase;
    };
    // Seed 0, six creation draws, then base top (range height - 94), speed and phase.
    const Case cases[] = {{1024, 768, false, 214, 3, 18.0}, {152, 112, true, 5, 3, 18.0}};
    for (const Case& c : cases) {
        SceneFixture f;
        TForm1& s = f.Create(c.width, c.height, 0, c.preview);
        const std::int32_t oldTop = s.FishBaseTop3;
        s.Timer1Timer(nullptr);
        EXPECT_EQ(s.ImgFish3->Left(), c.width);
        EXPECT_EQ(s.FishBaseTop3, c.baseTop);
        EXPECT_EQ(s.FishSpeed3, c.speed);
        EXPECT_EQ(s.FishPhase3, c.phase);
        // The top of that tick came from the old base top and the place before the move.
        EXPECT_EQ(s.ImgFish3->Top(), oldTop + static_cast<std::int32_t>(std::sin(-1.28) * 50));
    }
}

TEST(ReentryTest, SceneAsHighAsASpriteGivesTopZero) {
    SceneFixture f;
    TForm1& s = f.Create(1024, 73);  // ImgCloud1 is 73 high
    s.ImgCloud1->SetLeft(1024);
    s.Timer1Timer(nullptr);
    EXPECT_EQ(s.ImgCloud1->Left(), -161);
    EXPECT_EQ(s.ImgCloud1->Top(), 0);
}

TEST(ReentryTest, SceneLowerThanASpriteDrawsFromANegativeRange) {
    SceneFixture f;
    TForm1& s = f.Create(152, 112, 0, true);
    s.ImgCloud3->SetLeft(152);  // re-enters this tick with range 112 - 113 = -1
    s.CloudSpeed3 = 1;
    const std::uint32_t seedBefore = RandomSeed;
    s.Timer1Timer(nullptr);
    // Draws this tick: ImgFish3's three, then ImgCloud3's speed and top.
    RandomSeed = seedBefore;
    for (int k = 0; k < 3; ++k) RandomBelow(1);
    const std::int32_t speed = 1 + RandomBelow(2);
    const std::int32_t top = RandomBelow(-1);
    EXPECT_EQ(s.CloudSpeed3, speed);
    EXPECT_EQ(s.ImgCloud3->Top(), top);
    EXPECT_EQ(s.ImgCloud3->Left(), -188);
}

TEST(DashTest, ChooserReseedsAndDrawsOnce) {
    const std::pair<std::uint32_t, std::int32_t> cases[] = {{0, 4}, {60000, 5}};
    for (auto [clock, dash] : cases) {
        SceneFixture f;
        TForm1& s = f.Create(1024, 768);
        f.platform.clockMs = clock;
        s.Timer2Timer(nullptr);
        EXPECT_EQ(s.DashState, dash) << clock;
        RandomSeed = clock;
        RandomBelow(100);
        EXPECT_EQ(s.DashState, dash);
    }
}

TEST(DashTest, Dash4CrossesAndEndsAtItsSeventyFourthTick) {
    SceneFixture f;
    TForm1& s = f.Create(1024, 768);
    s.Timer2Timer(nullptr);  // clock 0: dash 4
    for (int tick = 1; tick <= 73; ++tick) {
        s.Timer1Timer(nullptr);
        ASSERT_EQ(s.ImgFish4->Left(), -79 + 15 * tick);
        ASSERT_EQ(s.ImgFish4->Top(), 376);  // the first dash runs at the design top
        ASSERT_EQ(s.Cursor, crDefault);
        ASSERT_FALSE(s.MoveCloses);
    }
    s.Timer1Timer(nullptr);
    EXPECT_EQ(s.DashState, 0);
    EXPECT_EQ(s.ImgFish4->Left(), -79);
    EXPECT_EQ(s.Cursor, crNone);
    EXPECT_TRUE(s.MoveCloses);
    EXPECT_GE(s.ImgFish4->Top(), 0);
    EXPECT_LT(s.ImgFish4->Top(), 768 - 49);
}

TEST(DashTest, Dash5WaitsForTheCatchThenItsFirstRunShowsNothing) {
    SceneFixture f;
    TForm1& s = f.Create(1024, 768);
    f.platform.clockMs = 60000;
    s.Timer2Timer(nullptr);  // dash 5 before the catch: nothing moves for the minute
    s.Timer1Timer(nullptr);
    EXPECT_EQ(s.DashState, 5);
    EXPECT_EQ(s.ImgFish5->Left(), -92);

    s.ImgFish4Click(s.ImgFish4);
    s.Timer1Timer(nullptr);  // -92 - 15 = -107 < -92: ends at once, to the right edge
    EXPECT_EQ(s.DashState, 0);
    EXPECT_EQ(s.ImgFish5->Left(), 1024);

    s.Timer2Timer(nullptr);
    ASSERT_EQ(s.DashState, 5);
    for (int tick = 1; tick <= 74; ++tick) {
        s.Timer1Timer(nullptr);
        ASSERT_EQ(s.ImgFish5->Left(), 1024 - 15 * tick);
    }
    s.Timer1Timer(nullptr);  // 75th: -101
    EXPECT_EQ(s.DashState, 0);
    EXPECT_EQ(s.ImgFish5->Left(), 1024);
    EXPECT_EQ(s.Cursor, crNone);
}

TEST(DashTest, CatchDuringADash4) {
    SceneFixture f;
    TForm1& s = f.Create(1024, 768);
    s.DispatchMouseMove(10, 700, 0);  // start point
    s.Timer2Timer(nullptr);
    for (int k = 0; k < 30; ++k) s.Timer1Timer(nullptr);
    s.DispatchMouseMove(11, 700, 0);  // pointer shown, moves do not close
    EXPECT_FALSE(s.CloseRequested());
    const std::int32_t x = s.ImgFish4->Left() + 70, y = s.ImgFish4->Top() + 25;
    s.DispatchMouseDown(TMouseButton::mbLeft, x, y, ssLeft, 0);
    s.DispatchMouseUp(TMouseButton::mbLeft, x, y, 0);
    EXPECT_TRUE(s.Fish4Caught);
    EXPECT_EQ(s.Color(), clNavy);
    EXPECT_EQ(s.Cursor, crNone);
    EXPECT_TRUE(s.MoveCloses);
    EXPECT_EQ(s.DashState, 4);  // the catch does not stop the dash
    const std::int32_t left = s.ImgFish4->Left();
    s.Timer1Timer(nullptr);
    EXPECT_EQ(s.ImgFish4->Left(), left + 15);
    EXPECT_EQ(s.Cursor, crNone);  // after the catch the dash keeps the pointer hidden

    // A second catch changes nothing.
    s.ImgFish4Click(s.ImgFish4);
    EXPECT_EQ(s.Color(), clNavy);
    EXPECT_TRUE(s.Fish4Caught);
    s.DispatchMouseMove(12, 700, 0);
    EXPECT_TRUE(s.CloseRequested());
}

TEST(DashTest, AChoiceOverARunningDash) {
    // Dash 4 replaced by dash 5 before the catch: the fish stops in view with the pointer shown.
    SceneFixture f;
    TForm1& s = f.Create(1024, 768);
    s.Timer2Timer(nullptr);
    for (int k = 0; k < 20; ++k) s.Timer1Timer(nullptr);
    f.platform.clockMs = 60000;
    s.Timer2Timer(nullptr);
    s.Timer1Timer(nullptr);
    EXPECT_EQ(s.DashState, 5);
    EXPECT_EQ(s.ImgFish4->Left(), -79 + 20 * 15);
    EXPECT_EQ(s.Cursor, crDefault);
    EXPECT_FALSE(s.MoveCloses);
    // The same dash chosen again goes on.
    f.platform.clockMs = 0;
    s.Timer2Timer(nullptr);
    s.Timer1Timer(nullptr);
    EXPECT_EQ(s.ImgFish4->Left(), -79 + 21 * 15);
}

// Long runs: nothing faults (the sanitizer build runs these too) and every sprite keeps coming back.
void LongRun(std::int32_t width, std::int32_t height, bool preview) {
    SceneFixture f;
    TForm1& s = f.Create(width, height, 0, preview);
    std::map<std::string, int> returns;
    std::map<std::string, std::int32_t> lastLeft;
    for (const auto& sprite : s.Sprites().Sprites()) lastLeft[sprite->Name()] = sprite->Left();
    for (int tick = 1; tick <= 1'000'000; ++tick) {
        if (tick % 3000 == 0) {
            f.platform.clockMs = static_cast<std::uint32_t>(tick) * 20u % 86'400'000u;
            s.Timer2Timer(nullptr);
        }
        if (tick == 500'000) s.ImgFish4Click(s.ImgFish4);
        s.Timer1Timer(nullptr);
        if (tick % 97 == 0) f.Compose();
        for (const auto& sprite : s.Sprites().Sprites()) {
            const std::int32_t left = sprite->Left();
            if (std::abs(std::int64_t{left} - lastLeft[sprite->Name()]) > 15) ++returns[sprite->Name()];
            lastLeft[sprite->Name()] = left;
        }
    }
    for (const auto& sprite : s.Sprites().Sprites())
        EXPECT_GT(returns[sprite->Name()], 10) << sprite->Name() << " in " << width << "x" << height;
}

TEST(LongRunTest, MillionTicksOnAScreen) { LongRun(1024, 768, false); }
TEST(LongRunTest, MillionTicksInAPreviewPane) { LongRun(152, 112, true); }

}  // namespace
}  // namespace zerpo
