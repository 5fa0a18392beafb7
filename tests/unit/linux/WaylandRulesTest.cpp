// The Wayland show's rules that need no compositor: bringing the second buffer up to date before
// drawing into it, which pointer and keyboard reports are the user's, the covers' handles, and the
// pointer's own arrow at a scale.
#include <gtest/gtest.h>

#include <vector>

#include "Arrow.h"
#include "BufferRepair.h"
#include "CoverHandles.h"
#include "InputRules.h"
#include "OutputLayout.h"

namespace zerpo::wayland {
namespace {

// Frames drawn into two buffers in a given order, as the presenter does: each buffer must hold the
// whole last frame once drawn, though only the repair and the frame's changes were written.
class TwoBuffers {
public:
    // Pixel (x, y) sits at index y * kW + x in each 72-element vector, so (8, 4) is index 56.
    static constexpr std::int32_t kW = 12, kH = 6;
    const TRect bounds{0, 0, kW, kH};

    // Frame `n` paints `changed` with n into the scene, then into buffer `into` as the presenter would.
    void Frame(std::size_t into, const std::vector<TRect>& changed, std::uint32_t n, bool wholeWanted = false) {
        // The scene takes frame n before anything else, because a whole step copies the scene and
        // would otherwise miss this frame.
        for (const TRect& r : changed) Paint(scene_, r.Intersection(bounds), n);
        // Before is asked while the repair still knows only the earlier frames; Drawn, at the end,
        // records this one. Both calls are needed for each frame, in this order.
        const BufferRepair::Step step = repair_.Before(into, wholeWanted, bounds);
        std::vector<std::uint32_t>& b = buffers_[into];
        if (step.whole) {
            b = scene_;
        } else {
            // The copy comes before the painting below, so that old pixels from the other buffer
            // cannot cover what this frame draws.
            if (step.from) {
                for (const TRect& c : step.copy) Copy(buffers_[*step.from], b, c);
            }
            // Clipping keeps the index inside its row: unclipped, x = 12 at y = 0 would be index
            // 12, which is pixel (0, 1).
            for (const TRect& r : changed) Paint(b, r.Intersection(bounds), n);
        }
        damage = BufferRepair::Damage(changed, step.whole, bounds);
        repair_.Drawn(into, changed, step.whole, bounds);
    }
    // Compares all the pixels, so a stale or never written one anywhere in the buffer makes this
    // false.
    bool Current(std::size_t buffer) const { return buffers_[buffer] == scene_; }
    void Reset() { repair_.Reset(); }

    std::vector<TRect> damage;

private:
    // Right and Bottom are exclusive: {0, 0, 3, 2} writes six pixels and an empty rectangle none.
    // Nothing is clipped here, so callers pass rectangles already inside the bounds.
    static void Paint(std::vector<std::uint32_t>& p, const TRect& r, std::uint32_t v) {
        for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
            for (std::int32_t x = r.Left; x < r.Right; ++x) p[static_cast<std::size_t>(y * kW + x)] = v;
        }
    }
    static void Copy(const std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& to, const TRect& r) {
        for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
            for (std::int32_t x = r.Left; x < r.Right; ++x) to[static_cast<std::size_t>(y * kW + x)] = from[static_cast<std::size_t>(y * kW + x)];
        }
    }

    BufferRepair repair_;
    std::vector<std::uint32_t> scene_ = std::vector<std::uint32_t>(kW * kH, 0);
    // Garbage until drawn: a buffer holds nothing of ours when made.
    std::vector<std::uint32_t> buffers_[2] = {std::vector<std::uint32_t>(kW * kH, 0xDEAD),
                                              std::vector<std::uint32_t>(kW * kH, 0xBEEF)};
};

TEST(WaylandBufferRepairTest, EveryBufferHoldsTheLastFrameWhateverTheOrder) {
    const std::vector<std::vector<std::size_t>> orders = {
        {0, 0, 0, 0, 0, 0},        // the compositor releases at once: one buffer
        {0, 1, 0, 1, 0, 1, 0, 1},  // it holds the last one: they alternate
        {0, 0, 1, 1, 1, 0, 1, 0, 0},
        {0, 1, 1, 1, 1, 0},        // one buffer far behind the other
    };
    // Frame n paints moves[n % 5]. Counting starts at 1, so the first frame uses the second entry
    // and the fifth frame the first. Each order has at least six frames and so goes through all
    // five entries.
    const std::vector<TRect> moves[] = {{TRect{0, 0, 3, 2}},
                                        {TRect{2, 1, 5, 3}, TRect{8, 4, 12, 6}},
                                        {TRect{10, 0, 14, 2}},  // partly outside: clipped
                                        {TRect{4, 2, 6, 5}},
                                        {TRect{0, 5, 12, 6}}};
    for (const auto& order : orders) {
        // Each order starts with two unwritten buffers and an empty repair history.
        TwoBuffers b;
        std::uint32_t n = 1;
        for (std::size_t into : order) {
            // The frame number is also the colour painted, so pixels left over from an earlier
            // frame differ from the current ones.
            b.Frame(into, moves[n % 5], n);
            // Only the buffer just drawn has to match; the other may lag until its own next turn.
            EXPECT_TRUE(b.Current(into)) << "frame " << n << " into buffer " << into;
            ++n;
        }
    }
}

TEST(WaylandBufferRepairTest, DamageIsWhatChangedExceptWhereABufferIsNew) {
    TwoBuffers b;
    b.Frame(0, {TRect{1, 1, 3, 3}}, 1);
    EXPECT_EQ(b.damage, std::vector<TRect>{b.bounds}) << "a new buffer is drawn and damaged whole";
    // {10, 4, 20, 9} is cut to the 12 x 6 bounds, giving {10, 4, 12, 6}. {5, 5, 5, 6} has Left
    // equal to Right, so it covers no pixel.
    b.Frame(0, {TRect{1, 1, 3, 3}, TRect{10, 4, 20, 9}, TRect{5, 5, 5, 6}}, 2);
    EXPECT_EQ(b.damage, (std::vector<TRect>{TRect{1, 1, 3, 3}, TRect{10, 4, 12, 6}})) << "clipped, empty ones left out";
    b.Frame(1, {TRect{0, 0, 1, 1}}, 3);
    EXPECT_EQ(b.damage, std::vector<TRect>{b.bounds}) << "the second buffer's first frame";
    // Buffer 0 last took frame 2 and missed frame 3, yet the damage lists only what frame 4 itself
    // changed.
    b.Frame(0, {TRect{0, 0, 1, 1}}, 4);
    EXPECT_EQ(b.damage, (std::vector<TRect>{TRect{0, 0, 1, 1}})) << "repaired, not damaged: the compositor has it";
    EXPECT_TRUE(b.Current(0));
    // Reset clears the repair's history and leaves the pixels alone, so the whole frame that
    // follows comes from the forgotten history.
    b.Reset();  // remade at another size
    b.Frame(1, {TRect{0, 0, 1, 1}}, 5);
    EXPECT_EQ(b.damage, std::vector<TRect>{b.bounds});
    EXPECT_TRUE(b.Current(1));
    // Buffer 1 was drawn by the frame before and nothing changed, so the full damage here comes
    // from the flag alone.
    b.Frame(1, {}, 6, true);  // the scene asks for a whole frame
    EXPECT_EQ(b.damage, std::vector<TRect>{b.bounds});
}

// One report to the pointer's judge: an entry or a motion at a layout place and time, or the
// outputs changing; `user` is what the scene should be told.
struct PointerStep {
    // A Screens step uses only its time; its place and `user` are not looked at.
    enum Kind { Enter, Move, Screens } kind;
    double x = 0, y = 0;
    std::uint64_t ms = 0;
    bool user = false;
};

TEST(WaylandPointerTest, TheCompositorsOwnMovesAreNotTheUsers) {
    using S = PointerStep;
    struct Case {
        const char* what;
        std::vector<PointerStep> steps;
    };
    // Times are milliseconds on each case's own clock. In the third case the entry 10 ms after the
    // change is not the user's, and neither is a motion almost four seconds later, since it
    // reports the same 640, 360. The step to 645, 362 is. The last case shows the limit: motions
    // 100 and 400 ms after the change stay silent though the place differs, while one 100 ms past
    // kLongestMs counts.
    const Case cases[] = {
        {"the first place, then the user's moves",
         {{S::Enter, 100, 100, 0, true}, {S::Move, 101, 100, 50, true}, {S::Move, 101, 100.5, 60, true}}},
        {"a surface appearing under the resting pointer, then one crossed into",
         {{S::Enter, 100, 100, 0, true}, {S::Enter, 100, 100, 400, false}, {S::Enter, 1281, 300, 900, true}}},
        {"the output under the pointer goes: re-entered at the scene's centre",
         {{S::Enter, 1500, 300, 0, true},
          {S::Screens, 0, 0, 5000},
          {S::Enter, 640, 360, 5010, false},
          {S::Move, 640, 360, 9000, false},  // told again where it rests
          {S::Move, 645, 362, 9100, true}}},
        {"the scene's output changes scale under the pointer: the same place in new units",
         {{S::Enter, 500, 500, 0, true},
          {S::Screens, 0, 0, 2000},
          {S::Move, 250, 250, 2005, false},
          {S::Move, 251, 250, 4000, true}}},
        {"the scene's output goes while the pointer rests on a cover: the same place on the moved scene",
         {{S::Enter, 1500, 300, 0, true},
          {S::Screens, 0, 0, 1000},
          {S::Enter, 220, 300, 1040, false},
          {S::Enter, 220, 300, 1200, false},
          {S::Move, 221, 300, 2600, true}}},
        {"a user who keeps moving through a change is heard after the longest burst",
         {{S::Enter, 10, 10, 0, true},
          {S::Screens, 0, 0, 1000},
          {S::Move, 20, 10, 1100, false},
          {S::Move, 30, 10, 1400, false},
          {S::Move, 40, 10, 1000 + MotionFilter::kLongestMs + 100, true}}},
    };
    for (const Case& c : cases) {
        // The judge remembers earlier reports, so each case needs its own; a first entry counts as
        // the user's.
        PointerJudge judge;
        int i = 0;
        for (const PointerStep& s : c.steps) {
            ++i;
            if (s.kind == S::Screens) {
                judge.ScreensChanged(s.ms);
                continue;
            }
            const bool user = s.kind == S::Enter ? judge.Entered({s.x, s.y}, s.ms) : judge.Moved({s.x, s.y}, s.ms);
            EXPECT_EQ(user, s.user) << c.what << ", step " << i;
        }
    }
    PointerJudge judge;
    // Before the first report there is no place at all, rather than 0, 0.
    EXPECT_EQ(judge.Place(), std::nullopt);
    judge.Entered({12.7, -3.2}, 0);
    // Places are rounded down, not towards zero: -3.2 becomes -4, where a plain cast would give
    // -3.
    EXPECT_EQ(judge.Place(), (TPoint{12, -4}));
}

TEST(WaylandKeyboardTest, LeavingTheShowIsLeavingAllOfItsSurfaces) {
    enum Op { Enter, Leave, Gone, Judge, JudgeSettling };
    struct Step {
        Op op;
        std::uintptr_t surface = 0;
        bool left = false;  // for the judgements
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    constexpr std::uintptr_t scene = 1, cover = 2;
    // A departure is reported once, so a second judgement after a true one is false. Returning to
    // the same surface does not cancel it, but entering a cover does, even if the scene is entered
    // again before the judgement. A judgement made while the outputs settle drops the departure:
    // the plain one after it is false too.
    const Case cases[] = {
        {"an overview opens over the show", {{Enter, scene}, {Judge}, {Leave, scene}, {Judge, 0, true}, {Judge, 0, false}}},
        {"from the scene to a cover and back",
         {{Enter, scene}, {Leave, scene}, {Enter, cover}, {Judge}, {Leave, cover}, {Enter, scene}, {Judge}}},
        {"the left surface was taken away", {{Enter, scene}, {Leave, scene}, {Gone, scene}, {Judge}}},
        {"the outputs are changing", {{Enter, scene}, {Leave, scene}, {JudgeSettling}, {Judge}}},
        {"the keyboard never came", {{Judge}}},
        {"taken and given back before the judgement (a locker on sway)",
         {{Enter, scene}, {Leave, scene}, {Enter, scene}, {Judge, 0, true}, {Judge, 0, false}}},
        {"a cover in between", {{Enter, scene}, {Leave, scene}, {Enter, cover}, {Leave, cover}, {Enter, scene}, {Judge}}},
    };
    for (const Case& c : cases) {
        KeyboardFocus focus;
        int i = 0;
        for (const Step& s : c.steps) {
            ++i;
            switch (s.op) {
            case Enter: focus.Entered(s.surface); break;
            case Leave: focus.Left(s.surface); break;
            case Gone: focus.Gone(s.surface); break;
            case Judge: EXPECT_EQ(focus.LeftTheShow(false), s.left) << c.what << ", step " << i; break;
            case JudgeSettling: EXPECT_FALSE(focus.LeftTheShow(true)) << c.what << ", step " << i; break;
            }
        }
    }
}

TEST(WaylandCoverHandlesTest, AHandleOutlivesItsSurface) {
    CoverHandles<std::optional<int>> handles;  // a slot holds a surface, or none
    const CoverHandle a = handles.Add(10), b = handles.Add(20);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    // Only the slot's content is cleared, through the pointer Find returns; the handle stays valid
    // until Remove.
    handles.Find(a)->reset();  // the scene took its output
    ASSERT_NE(handles.Find(a), nullptr) << "still a cover the framework may name";
    EXPECT_EQ(*handles.Find(a), std::nullopt);
    // An empty optional never equals a number, so the emptied slot is passed over without a check
    // of its own.
    EXPECT_EQ(handles.HandleWhere([](const std::optional<int>& s) { return s == 20; }), b);
    // 0 means no match, which is why Add must never hand it out.
    EXPECT_EQ(handles.HandleWhere([](const std::optional<int>& s) { return s == 10; }), 0u);
    // The outer optional tells whether the handle was known, the inner one is what its slot held.
    // The second Remove below therefore gives an empty outer one.
    EXPECT_EQ(handles.Remove(b), std::optional<std::optional<int>>(20));
    EXPECT_EQ(handles.Find(b), nullptr);
    EXPECT_EQ(handles.Remove(b), std::nullopt);
    EXPECT_EQ(handles.Find(0), nullptr);
    // Added after b was removed, so a freed handle being given out again would show here.
    const CoverHandle c = handles.Add(30);
    EXPECT_TRUE(c != a && c != b) << "never given twice";
}

TEST(WaylandArrowTest, OwnArrowAtEveryScale) {
    const CursorPicture one = ArrowAt(1);
    EXPECT_EQ(one.pixels[0], 0xFF000000u) << "the hot spot is the tip";
    for (std::int32_t scale = 1; scale <= 4; ++scale) {
        const CursorPicture p = ArrowAt(scale);
        EXPECT_EQ(p.width, one.width * scale);
        EXPECT_EQ(p.height, one.height * scale);
        EXPECT_EQ(CursorBufferScale(p.width, p.height, scale), scale) << "a size of the scale's multiple";
        bool same = true;
        for (std::int32_t y = 0; y < p.height; ++y) {
            for (std::int32_t x = 0; x < p.width; ++x) {
                // Integer division maps each scale x scale block to one source pixel: at scale 3,
                // columns 3 to 5 all compare with column 1.
                same = same && p.pixels[static_cast<std::size_t>(y * p.width + x)] ==
                                   one.pixels[static_cast<std::size_t>((y / scale) * one.width + x / scale)];
            }
        }
        EXPECT_TRUE(same) << "scale " << scale << " is the same arrow, bigger";
    }
    struct Case {
        std::int32_t width, height, scale, bufferScale;
    };
    // The scale is kept only when it divides both sides: 36 x 36 at 2 gives 2, but 48 x 50 at 4
    // gives 1, since 50 leaves a remainder of 2. A scale of 0 also gives 1.
    const Case cases[] = {{24, 24, 1, 1}, {48, 48, 2, 2}, {48, 48, 3, 3}, {36, 36, 2, 2}, {25, 48, 2, 1}, {48, 50, 4, 1}, {24, 24, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CursorBufferScale(c.width, c.height, c.scale), c.bufferScale) << c.width << "x" << c.height << " at " << c.scale;
    }
}

TEST(WaylandLayoutTest, SceneScaleIsThePlansScale) {
    struct Case {
        double wanted;
        bool viewporter;
        double scale;
    };
    // With a viewporter 1.5 is kept; without one the scale becomes whole, halves going up: 1.25
    // gives 1, 1.5 gives 2 and 2.5 gives 3. A wanted 0.5 is raised to 1 and 6 is lowered to 4.
    const Case cases[] = {{1.0, true, 1.0},  {1.5, true, 1.5},  {1.5, false, 2.0}, {1.25, false, 1.0},
                          {0.5, true, 1.0},  {6.0, false, 4.0}, {2.0, false, 2.0}, {2.5, false, 3.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SceneScale(c.wanted, c.viewporter), c.scale) << c.wanted << (c.viewporter ? "" : " without viewporter");
        // The scene's scale and the buffer plan's must be the same number, or content and buffer
        // would be sized differently.
        EXPECT_EQ(SceneScale(c.wanted, c.viewporter), PlanBuffer(1280, 720, c.wanted, c.viewporter).scale);
    }
}

}  // namespace
}  // namespace zerpo::wayland
