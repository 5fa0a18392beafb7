// The covers as any backend sees them: which windows are made, moved, filled and destroyed as the
// monitors and the scene change, and which pointer movements over them reach the form.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <utility>

#include "forms/CoverSet.h"
#include "forms/SpriteForm.h"

namespace zerpo {
namespace {

TRect Box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { return TRect::FromBox(x, y, w, h); }

// Windows as a list of what is on screen, and a log of the calls that changed it.
struct FakeBackend : CoverBackend {
    struct Window {
        TRect area;
        TColor color;
    };
    std::map<CoverHandle, Window> windows;
    CoverHandle next = 1;
    int created = 0, placed = 0, filled = 0, destroyed = 0;
    bool refuse = false;
    std::optional<TPoint> pointer;

    CoverHandle Create(const TRect& area, TColor color) override {
        if (refuse) return 0;
        ++created;
        windows[next] = Window{area, color};
        return next++;
    }
    void Place(CoverHandle cover, const TRect& area) override {
        ++placed;
        windows.at(cover).area = area;
    }
    void Fill(CoverHandle cover, TColor color) override {
        ++filled;
        windows.at(cover).color = color;
    }
    void Destroy(CoverHandle cover) override {
        ++destroyed;
        EXPECT_EQ(windows.erase(cover), 1u) << "destroyed twice or never made";
    }
    std::optional<TPoint> PointerPosition() override { return pointer; }

    std::vector<TRect> Areas() const {
        std::vector<TRect> areas;
        for (const auto& [handle, w] : windows) areas.push_back(w.area);
        return areas;
    }
    CoverHandle At(const TRect& area) const {
        for (const auto& [handle, w] : windows) {
            if (w.area == area) return handle;
        }
        return 0;
    }
};

// Records the movements that reach its move handler, in its logical pixels.
struct SkyForm : TSpriteForm {
    SkyForm() : TSpriteForm(640, 480) {}
    std::vector<TPoint> moves;
    bool fail = false;
    void MouseMoveEvent(TShiftState, std::int32_t x, std::int32_t y) override {
        if (fail) throw std::runtime_error("handler failed");
        moves.push_back(TPoint{x, y});
    }
};

struct CoverSetFixture {
    FakeBackend backend;
    SkyForm form;
    int guardedCalls = 0;
    CoverSet covers{backend, form, [this](const std::function<void()>& call) {
                        ++guardedCalls;
                        try {
                            call();
                        } catch (const std::exception&) {
                        }
                    }};
};

const TRect kLeft = Box(0, 0, 1920, 1080), kRight = Box(1920, 0, 1280, 1024), kFar = Box(3200, 0, 800, 600);

TEST(CoverSetTest, CoversFollowTheMonitorsAsTheyComeGoAndMove) {
    CoverSetFixture f;
    struct Step {
        const char* what;
        std::vector<TRect> monitors;
        std::vector<TRect> covered;  // in the backend's handle order: the order the covers were made
        int created, placed, destroyed;
        bool appeared;
    };
    const TRect movedFar = Box(3200, 200, 800, 600);
    const Step steps[] = {
        {"a second monitor", {kLeft, kRight}, {kRight}, 1, 0, 0, true},
        {"nothing changed", {kLeft, kRight}, {kRight}, 1, 0, 0, false},
        {"a third added", {kLeft, kRight, kFar}, {kRight, kFar}, 2, 0, 0, true},
        {"the third moved: its cover follows", {kLeft, kRight, movedFar}, {kRight, movedFar}, 2, 1, 0, true},
        {"the second removed: only its cover goes", {kLeft, movedFar}, {movedFar}, 2, 1, 1, false},
        {"the scene's monitor alone", {kLeft}, {}, 2, 1, 2, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(f.covers.Update(s.monitors, kLeft), s.appeared) << s.what;
        EXPECT_EQ(f.backend.Areas(), s.covered) << s.what;
        EXPECT_EQ(f.covers.Areas(), s.covered) << s.what;
        EXPECT_EQ(f.backend.created, s.created) << s.what;
        EXPECT_EQ(f.backend.placed, s.placed) << s.what;
        EXPECT_EQ(f.backend.destroyed, s.destroyed) << s.what;
    }
}

TEST(CoverSetTest, TheSceneWhereTheWindowManagerPutItIsLeftUncovered) {
    CoverSetFixture f;
    // Asked for the first monitor, the scene was put on the second: its cover moves to the first.
    f.covers.Update({kLeft, kRight}, kLeft);
    const CoverHandle cover = f.backend.At(kRight);
    ASSERT_NE(cover, 0u);
    EXPECT_TRUE(f.covers.Update({kLeft, kRight}, Box(1920, 0, 1280, 1024)));
    EXPECT_EQ(f.backend.Areas(), std::vector<TRect>{kLeft});
    EXPECT_EQ(f.backend.At(kLeft), cover);
    EXPECT_EQ(f.backend.created, 1);

    // A scene smaller than its monitor leaves the rest of the monitor covered.
    f.covers.Update({kLeft, kRight}, Box(1920, 0, 1024, 768));
    EXPECT_EQ(f.backend.Areas(), (std::vector<TRect>{kLeft, Box(1920, 768, 1280, 256), Box(2944, 0, 256, 768)}));
}

TEST(CoverSetTest, CoversTakeTheSkysColourWithTheScenesFrame) {
    CoverSetFixture f;
    f.form.SetColor(clBlack);
    CoverSet covers{f.backend, f.form, [](const std::function<void()>& call) { call(); }};
    covers.Update({kLeft, kRight, kFar}, kLeft);
    covers.Present();
    EXPECT_EQ(f.backend.filled, 0) << "no change of colour, nothing to fill";

    f.form.SetColor(clNavy);
    EXPECT_EQ(f.backend.filled, 0) << "the covers change with the scene's frame, not before";
    covers.Present();
    EXPECT_EQ(f.backend.filled, 2);
    for (const auto& [handle, w] : f.backend.windows) EXPECT_EQ(w.color, clNavy);
    covers.Present();
    EXPECT_EQ(f.backend.filled, 2);

    // A monitor added after the catch is covered in navy from the start.
    covers.Update({kLeft, kRight, kFar, Box(-800, 0, 800, 600)}, kLeft);
    EXPECT_EQ(f.backend.windows.at(f.backend.At(Box(-800, 0, 800, 600))).color, clNavy);
}

TEST(CoverSetTest, MovementOverACoverReachesTheFormAsSky) {
    struct Case {
        const char* what;
        TRect scene;
        double scale;
        TPoint at;        // in the cover over kRight
        TPoint expected;  // in the form
    };
    const Case cases[] = {
        {"right of the scene", kLeft, 1.0, {5, 7}, {1925, 7}},
        {"left of a scene on the second monitor", kRight, 1.0, {100, 50}, {-1820, 50}},
        {"the scene counted at twice the screen's units", kLeft, 2.0, {5, 7}, {3850, 14}},
    };
    for (const Case& c : cases) {
        CoverSetFixture f;
        f.covers.Update({kLeft, kRight}, c.scene, c.scale);
        const CoverHandle cover = f.backend.At(c.scene == kLeft ? kRight : kLeft);
        EXPECT_TRUE(f.covers.MovedOver(cover, c.at, 0)) << c.what;
        EXPECT_EQ(f.form.moves, (std::vector<TPoint>{c.expected})) << c.what;
        EXPECT_EQ(f.guardedCalls, 1) << c.what;
    }

    CoverSetFixture f;
    f.covers.Update({kLeft, kRight}, kLeft);
    EXPECT_FALSE(f.covers.MovedOver(0, {1, 1}, 0));
    EXPECT_FALSE(f.covers.MovedOver(999, {1, 1}, 0));
    EXPECT_TRUE(f.form.moves.empty()) << "a window that is no cover is the backend's own business";

    // A failing handler stays inside the backend's guard.
    f.form.fail = true;
    EXPECT_TRUE(f.covers.MovedOver(f.backend.At(kRight), {1, 1}, 0));
    EXPECT_EQ(f.guardedCalls, 1);
}

TEST(CoverSetTest, TheRestingPointerMovesNothingUntilItReallyMoves) {
    CoverSetFixture f;
    f.backend.pointer = TPoint{2000, 10};  // over where the cover will be
    f.covers.Update({kLeft, kRight}, kLeft);
    const CoverHandle cover = f.backend.At(kRight);

    // The window system tells the new cover of the pointer under it, once or more.
    f.covers.MovedOver(cover, {80, 10}, 0);
    f.covers.MovedOver(cover, {80, 10}, 0);
    EXPECT_TRUE(f.form.moves.empty());
    f.covers.MovedOver(cover, {81, 10}, 0);
    f.covers.MovedOver(cover, {80, 10}, 0);  // back where it rested: a movement like any other now
    EXPECT_EQ(f.form.moves, (std::vector<TPoint>{{2001, 10}, {2000, 10}}));

    // A cover moved under the resting pointer: the same again.
    f.form.moves.clear();
    f.backend.pointer = TPoint{3300, 100};
    f.covers.Update({kLeft, Box(1920, 0, 1600, 1024)}, kLeft);
    f.covers.MovedOver(cover, {1380, 100}, 0);
    EXPECT_TRUE(f.form.moves.empty());

    // Movement over the scene ends the resting as well.
    f.covers.MovedElsewhere();
    f.covers.MovedOver(cover, {1380, 100}, 0);
    EXPECT_EQ(f.form.moves, (std::vector<TPoint>{{3300, 100}}));

    // No change to the covers, no new resting place; and a system that cannot tell the pointer's
    // place leaves every movement to count.
    f.form.moves.clear();
    f.covers.Update({kLeft, Box(1920, 0, 1600, 1024)}, kLeft);
    f.covers.MovedOver(cover, {1380, 100}, 0);
    f.backend.pointer.reset();
    f.covers.Update({kLeft, kRight}, kLeft);
    f.covers.MovedOver(cover, {1380, 100}, 0);
    EXPECT_EQ(f.form.moves.size(), 2u);
}

// A backend's own check of the user's movements sees only those past the resting place, in
// screen coordinates, and what it refuses never reaches the form.
TEST(CoverSetTest, TheBackendsCheckSeesMovementsPastTheRestingPlace) {
    CoverSetFixture f;
    f.backend.pointer = TPoint{2000, 10};
    f.covers.Update({kLeft, kRight}, kLeft);
    const CoverHandle cover = f.backend.At(kRight);
    std::vector<TPoint> asked;
    bool accept = false;
    const auto check = [&](TPoint screen) {
        asked.push_back(screen);
        return accept;
    };
    EXPECT_TRUE(f.covers.MovedOver(cover, {80, 10}, 0, check));  // resting: not asked
    EXPECT_TRUE(f.covers.MovedOver(cover, {90, 20}, 0, check));  // refused
    EXPECT_TRUE(f.covers.MovedOver(cover, {80, 10}, 0, check));  // resting no more: asked
    accept = true;
    EXPECT_TRUE(f.covers.MovedOver(cover, {95, 30}, 0, check));
    EXPECT_EQ(asked, (std::vector<TPoint>{{2010, 20}, {2000, 10}, {2015, 30}}));
    EXPECT_EQ(f.form.moves, (std::vector<TPoint>{{2015, 30}}));
    EXPECT_EQ(f.guardedCalls, 1);
}

TEST(CoverSetTest, ARefusedCoverIsTriedAgainAndAllGoWithTheSet) {
    FakeBackend backend;
    SkyForm form;
    {
        CoverSet covers{backend, form, [](const std::function<void()>& call) { call(); }};
        backend.refuse = true;
        EXPECT_FALSE(covers.Update({kLeft, kRight, kFar}, kLeft));
        EXPECT_TRUE(backend.windows.empty());
        backend.refuse = false;
        EXPECT_TRUE(covers.Update({kLeft, kRight, kFar}, kLeft));
        EXPECT_EQ(backend.Areas(), (std::vector<TRect>{kRight, kFar}));
    }
    EXPECT_TRUE(backend.windows.empty());
    EXPECT_EQ(backend.destroyed, 2);
}

TEST(CoverSetTest, NewsOfTheMonitorsWhileACoverIsMadeIsTakenUpAfterwards) {
    // A window system that delivers the monitors' next change while the first cover is made.
    struct Reentrant : FakeBackend {
        CoverSet* covers = nullptr;
        std::vector<TRect> next;
        CoverHandle Create(const TRect& area, TColor color) override {
            if (!next.empty()) {
                const std::vector<TRect> monitors = std::exchange(next, {});
                EXPECT_FALSE(covers->Update(monitors, kLeft));
            }
            return FakeBackend::Create(area, color);
        }
    } backend;
    SkyForm form;
    CoverSet covers{backend, form, [](const std::function<void()>& call) { call(); }};
    backend.covers = &covers;
    backend.next = {kLeft, kFar};
    EXPECT_TRUE(covers.Update({kLeft, kRight}, kLeft));
    EXPECT_EQ(backend.Areas(), std::vector<TRect>{kFar});
    EXPECT_EQ(covers.Areas(), std::vector<TRect>{kFar});
}

}  // namespace
}  // namespace zerpo
