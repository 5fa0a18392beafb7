// The scene's creation sequence, its input rules and its destruction.
#include <gtest/gtest.h>

#include <array>

#include "SceneFixture.h"

namespace zerpo {
namespace {

using testing::SceneFixture;

// A point of open sky in a fresh 1024 x 768 scene.
constexpr std::int32_t kSkyX = 10, kSkyY = 700;

// Both the clock and the size are fixed, so a changed default shows up here as a plain mismatch.
// The scene is created outside preview, which is why CloseOnInput is expected to be true.
TEST(SceneCreationTest, StartingValues) {
    SceneFixture f;
    TForm1& s = f.Create(1024, 768, 0);
    // -1 stands for no start point yet; the first mouse move replaces it, as the input tests below
    // rely on.
    EXPECT_EQ(s.StartMouseX, -1);
    EXPECT_EQ(s.StartMouseY, -1);
    EXPECT_TRUE(s.MoveCloses);
    EXPECT_EQ(s.SwayAmplitude, 50);
    EXPECT_EQ(s.FishPhase1, 0.0);
    EXPECT_EQ(s.FishPhase2, 0.0);
    EXPECT_EQ(s.FishPhase3, 0.0);
    // The outer parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ((std::array{s.CloudSpeed1, s.CloudSpeed2, s.CloudSpeed3, s.CloudSpeed4, s.CloudSpeed5}),
              (std::array{1, 2, 1, 1, 2}));
    EXPECT_EQ(s.DashState, 0);
    EXPECT_FALSE(s.Fish4Caught);
    EXPECT_TRUE(s.CloseOnInput);
    EXPECT_EQ(s.Color(), clBlack);
    EXPECT_EQ(s.Cursor, crNone);
    EXPECT_EQ(s.WindowState, TWindowState::wsMaximized);
    EXPECT_EQ(s.BorderStyle, TBorderStyle::bsNone);
    EXPECT_TRUE(s.DoubleBuffered);
    EXPECT_EQ(s.Timer1.Interval, 20u);
    EXPECT_EQ(s.Timer2.Interval, 60000u);
    EXPECT_EQ(s.Caption, "ZerpoSCR");
    // The corner-anchored fish wait wholly left of the scene at their design tops.
    EXPECT_EQ(s.ImgFish3->Box(), TRect::FromBox(-128, 120, 128, 94));
    // Left is minus the width, so the right edge lies exactly on the scene's left border: -79 + 79
    // = 0.
    EXPECT_EQ(s.ImgFish4->Box(), TRect::FromBox(-79, 376, 79, 49));
    EXPECT_EQ(s.ImgFish5->Box(), TRect::FromBox(-92, 472, 92, 46));
}

// The six values depend on the clock alone. Cases with the same clock must agree whatever the
// window size, and one more draw between the reseed and these six would shift the numbers.
TEST(SceneCreationTest, SixDrawsAfterTheReseedWithTheDesignHeight) {
    struct Case {
        std::uint32_t clockMs;
        std::int32_t width, height;
        bool preview;
        std::array<std::int32_t, 6> expected;  // base tops 1..3, speeds 1..3
    };
    // Each clock appears twice, once full size and once as a 152 x 112 preview. A base top of 459
    // could not come from a range limited by a pane 112 high.
    const Case cases[] = {
        {0, 1024, 768, false, {0, 16, 459, 3, 3, 4}},
        {12345, 1024, 768, false, {209, 151, 42, 4, 4, 3}},
        // The pane is far lower than 628, yet the draws still use the design height.
        {0, 152, 112, true, {0, 16, 459, 3, 3, 4}},
        {12345, 152, 112, true, {209, 151, 42, 4, 4, 3}},
    };
    for (const Case& c : cases) {
        SceneFixture f;
        TForm1& s = f.Create(c.width, c.height, c.clockMs, c.preview);
        EXPECT_EQ((std::array{s.FishBaseTop1, s.FishBaseTop2, s.FishBaseTop3, s.FishSpeed1, s.FishSpeed2, s.FishSpeed3}),
                  c.expected)
            << "clock " << c.clockMs << (c.preview ? " preview" : "");
        EXPECT_EQ(s.CloseOnInput, !c.preview);
    }
}

// Steps through one day of milliseconds in 11 clocks, 0 to 79,199,930, with a new scene for each.
// The upper bounds follow from the design height of 628: fish 3 is 94 high, so its top may reach
// 628 - 94 - 1 = 533.
TEST(SceneCreationTest, BaseTopsStayInTheirRangesForAnyClock) {
    for (std::uint32_t clock = 0; clock < 86'400'000; clock += 7'919'993) {
        SceneFixture f;
        TForm1& s = f.Create(152, 112, clock, true);
        EXPECT_LE(0, s.FishBaseTop1);
        EXPECT_LE(s.FishBaseTop1, 543);
        EXPECT_LE(0, s.FishBaseTop2);
        EXPECT_LE(s.FishBaseTop2, 524);
        EXPECT_LE(0, s.FishBaseTop3);
        EXPECT_LE(s.FishBaseTop3, 533);
    }
}

// The last two are second moves, made after a start point has been stored; kFirstMove is the move
// that stores it.
enum Event { kKey, kFirstMove, kMoveAtStart, kMoveElsewhere };

// A key closes whenever CloseOnInput is set, whatever MoveCloses says. A move closes only if both
// flags are set, a start point is already stored and the pointer is now somewhere else.
TEST(SceneInputTest, InputStateTable) {
    struct Case {
        bool closeOnInput, moveCloses;
        Event event;
        bool closes;
    };
    const Case cases[] = {
        {false, true, kKey, false},          {false, false, kKey, false},
        {false, true, kFirstMove, false},    {false, true, kMoveAtStart, false},
        {false, true, kMoveElsewhere, false}, {false, false, kMoveElsewhere, false},
        {true, false, kKey, true},           {true, false, kFirstMove, false},
        {true, false, kMoveAtStart, false},  {true, false, kMoveElsewhere, false},
        {true, true, kKey, true},            {true, true, kFirstMove, false},
        {true, true, kMoveAtStart, false},   {true, true, kMoveElsewhere, true},
    };
    for (const Case& c : cases) {
        SceneFixture f;
        TForm1& s = f.Create(1024, 768);
        // Set after Create, which leaves both flags true here, so that each row decides them
        // itself.
        s.CloseOnInput = c.closeOnInput;
        s.MoveCloses = c.moveCloses;
        // Stores the start point. Without this, the move in the switch would itself be the first
        // one, and the row that expects kMoveElsewhere to close would fail.
        if (c.event == kMoveAtStart || c.event == kMoveElsewhere) s.DispatchMouseMove(kSkyX, kSkyY, 0);
        switch (c.event) {
        case kKey: s.DispatchKeyDown('A', 0); break;
        case kFirstMove: s.DispatchMouseMove(kSkyX, kSkyY, 0); break;
        case kMoveAtStart: s.DispatchMouseMove(kSkyX, kSkyY, 0); break;
        case kMoveElsewhere: s.DispatchMouseMove(kSkyX + 1, kSkyY, 0); break;
        }
        EXPECT_EQ(s.CloseRequested(), c.closes)
            << "CloseOnInput " << c.closeOnInput << " MoveCloses " << c.moveCloses << " event " << c.event;
    }
}

// Tries the four neighbouring pixels, so a comparison that looks at one axis only, or that allows
// some tolerance, fails. Each direction needs its own scene because the close request of the
// previous one would still stand.
TEST(SceneInputTest, StartPointIsStoredOnceAndOneOffPixelCloses) {
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
        SceneFixture f;
        TForm1& s = f.Create(1024, 768);
        s.DispatchMouseMove(kSkyX, kSkyY, 0);
        EXPECT_EQ(s.StartMouseX, kSkyX);
        EXPECT_EQ(s.StartMouseY, kSkyY);
        s.DispatchMouseMove(kSkyX, kSkyY, 0);
        EXPECT_FALSE(s.CloseRequested());
        s.DispatchMouseMove(kSkyX + dx, kSkyY + dy, 0);
        EXPECT_TRUE(s.CloseRequested());
        EXPECT_EQ(s.StartMouseX, kSkyX);  // never changed after it was stored
    }
}

// A start point of -1 can't be told from an unset one, so a first move to that position leaves the
// next move to count as the first again.
TEST(SceneInputTest, FirstMoveAtMinusOneLeavesTheStartPointUnset) {
    SceneFixture f;
    TForm1& s = f.Create(1024, 768);
    // Calls the handler directly. Its arguments are sender, shift state, x, y, whereas
    // DispatchMouseMove takes x and y first and the shift state last.
    s.FormMouseMove(&s, 0, -1, -1);
    EXPECT_EQ(s.StartMouseX, -1);
    EXPECT_FALSE(s.CloseRequested());
    s.FormMouseMove(&s, 0, 5, 6);  // stored, not a closing move
    EXPECT_EQ(s.StartMouseX, 5);
    EXPECT_EQ(s.StartMouseY, 6);
    EXPECT_FALSE(s.CloseRequested());
}

TEST(SceneInputTest, KeysCloseExceptTabWithoutCtrlOrAlt) {
    struct Case {
        std::uint16_t key;
        TShiftState shift;
        bool closes;
    };
    // Shift does not turn Tab into a closing key, but Ctrl or Alt does. Modifier keys pressed
    // alone close like any other key.
    const Case cases[] = {
        {VK_TAB_CODE, 0, false},     {VK_TAB_CODE, ssShift, false},   {VK_TAB_CODE, ssCtrl, true},
        {VK_TAB_CODE, ssAlt, true},  {0x10 /* Shift alone */, ssShift, true}, {0x11 /* Ctrl */, ssCtrl, true},
        {0x12 /* Alt */, ssAlt, true}, {0x1B /* Esc */, 0, true},          {0x79 /* F10 */, 0, true},
        {0x0D /* Enter */, 0, true}, {0x25 /* Left */, 0, true},
    };
    for (const Case& c : cases) {
        SceneFixture f;
        TForm1& s = f.Create(1024, 768);
        s.MoveCloses = false;  // a key ends the show even while moving may not
        std::uint16_t key = c.key;
        s.DispatchKeyDown(key, c.shift);
        EXPECT_EQ(s.CloseRequested(), c.closes) << "key " << c.key << " shift " << int{c.shift};
    }
}

// The second move differs from the first, so outside preview it would close the scene; here
// neither it nor the key nor the click may.
TEST(SceneInputTest, PreviewIgnoresEveryInput) {
    SceneFixture f;
    TForm1& s = f.Create(152, 112, 0, true);
    s.DispatchKeyDown('A', 0);
    s.DispatchMouseMove(150, 110, 0);
    s.DispatchMouseMove(0, 0, 0);
    s.DispatchMouseDown(TMouseButton::mbLeft, 1, 1, ssLeft, 0);
    s.DispatchMouseUp(TMouseButton::mbLeft, 1, 1, 0);
    EXPECT_FALSE(s.CloseRequested());
}

// The probe is given no preview argument, so it can learn of preview only from state shared with
// the fixture's scene. The fixture must therefore outlive the probe: its destructor resets
// PreviewParent to 0.
TEST(SceneDestroyTest, ShowsTheApplicationWindowOutsidePreviewOnly) {
    for (bool preview : {false, true}) {
        SceneFixture f;
        TForm1& s = f.Create(300, 200, 0, preview);
        int shown = 0;
        // The second callback counts the requests to show the application window. The counter is
        // declared before the probe and so outlives the reference captured here.
        TForm1 probe(SceneEnvironment{[] { return UtcTimeOfDay{}; }, [&] { ++shown; }});
        probe.FormDestroy(&probe);
        EXPECT_EQ(shown, preview ? 0 : 1);
        (void)s;
    }
}

}  // namespace
}  // namespace zerpo
