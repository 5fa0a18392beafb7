// Which pointer motions count as the user's: the bursts that come with a window appearing and with
// a change of the monitors do not; what follows them does. Where the news of the change comes
// after the motion, a motion that may be the system's is held until it is known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/MotionFilter.h"

namespace zerpo {
namespace {

// One step of a story: an event at a time, and for a motion whether it counts.
struct Step {
    // Only AppearedAt and Motion read x and y, and only Motion reads counts. As counts defaults to
    // false, a motion row without a fifth value expects to be refused.
    enum Kind { Appeared, AppearedAt, ScreensChanged, Motion } kind;
    std::uint64_t t;
    std::int32_t x = 0, y = 0;
    bool counts = false;
};

struct Story {
    const char* name;
    std::vector<Step> steps;
    bool promptAppearing = false;  // an X server that reports the pointer's place once, at once
};

// One filter lives through the whole story, so each verdict depends on the steps before it. A
// failed expectation doesn't stop the story; later steps still run.
void Play(const Story& story) {
    MotionFilter filter;
    filter.SetPromptAppearing(story.promptAppearing);
    for (std::size_t i = 0; i < story.steps.size(); ++i) {
        const Step& s = story.steps[i];
        switch (s.kind) {
        case Step::Appeared: filter.Appeared(s.t); break;
        case Step::AppearedAt: filter.Appeared(s.t, TPoint{s.x, s.y}); break;
        case Step::ScreensChanged: filter.ScreensChanged(s.t); break;
        case Step::Motion:
            EXPECT_EQ(filter.Accept(TPoint{s.x, s.y}, s.t), s.counts)
                << story.name << ", step " << i << ": motion to " << s.x << "," << s.y << " at " << s.t;
            break;
        }
    }
}

constexpr auto A = Step::Appeared;
constexpr auto AAt = Step::AppearedAt;
constexpr auto S = Step::ScreensChanged;
constexpr auto M = Step::Motion;

TEST(MotionFilterTest, Stories) {
    // The times built from Q and L also tie the two together: the burst at 3 * Q - 30 must still
    // lie within L, and steps of L / 3 must not exceed Q. Changing one constant alone can break
    // these stories.
    constexpr std::uint64_t Q = MotionFilter::kQuietMs, L = MotionFilter::kLongestMs;
    // Quiet is counted from the last refused motion, not just from the event: with a motion at 3,
    // the next counts at Q + 4. The cap L runs from the latest event, so a second change at L -
    // 100 keeps a motion at L + 50 refused. Times are unsigned, so a motion at 498 for an event at
    // 500 must not turn into a huge gap. The place where a burst ended stays refused until a
    // motion to another place counts; after that, returning to it counts too.
    const Story stories[] = {
        {"nothing appeared: every motion counts", {{M, 10, 5, 5, true}, {M, 20, 6, 5, true}}},
        {"the stale place, then the real one 55 ms later, then the user",
         {{A, 1000}, {M, 1001, 100, 100, false}, {M, 1056, 640, 360, false}, {M, 3000, 641, 360, true},
          {M, 3010, 645, 362, true}}},
        {"a burst spaced just under the quiet time",
         {{A, 0}, {M, Q - 10, 1, 1}, {M, 2 * Q - 20, 2, 2}, {M, 3 * Q - 30, 3, 3}, {M, 4 * Q, 9, 9, true}}},
        {"after a quiet gap the next motion is the user's", {{A, 0}, {M, 3, 7, 7}, {M, Q + 4, 8, 8, true}}},
        {"a user who keeps moving is heard after the longest burst",
         {{A, 0}, {M, L / 3, 1, 0}, {M, 2 * L / 3, 2, 0}, {M, L, 3, 0}, {M, L + 1, 4, 0, true}}},
        {"the place of the burst is no movement later, another place is",
         {{A, 0}, {M, 10, 50, 60}, {M, 5000, 50, 60, false}, {M, 5001, 51, 60, true}, {M, 5002, 50, 60, true}}},
        {"a pointer place the backend knew",
         {{AAt, 0, 20, 30}, {M, 5000, 20, 30, false}, {M, 5001, 20, 31, true}}},
        {"the monitor under the pointer went: the move onto a cover is none",
         {{M, 0, 10, 10, true}, {S, 60000}, {M, 60030, 1279, 10, false}, {M, 65000, 1279, 10, false},
          {M, 65001, 1270, 10, true}}},
        {"a burst of changes keeps the pointer's moves the system's",
         {{S, 0}, {M, 100, 1, 1}, {S, L - 100}, {M, L + 50, 2, 2}, {M, L + 50 + Q + 1, 3, 3, true}}},
        {"a motion stamped a little before the event belongs to the burst",
         {{S, 500}, {M, 498, 4, 4, false}, {M, 500 + Q + 1, 5, 5, true}}},
        {"a prompt server: the place at once is none, the user's first move soon after counts",
         {{A, 0}, {M, 1, 5, 5, false}, {M, 300, 6, 6, true}, {M, 310, 7, 7, true}}, true},
        {"a prompt server: a screen change still settles for the long burst",
         {{S, 0}, {M, 300, 5, 5, false}, {M, 300 + Q + 1, 6, 6, true}}, true},
        {"a prompt server: a window appearing during a screen change keeps the long burst",
         {{S, 0}, {A, 100}, {M, 400, 5, 5, false}, {M, 400 + Q + 1, 6, 6, true}}, true},
    };
    for (const Story& story : stories) Play(story);
}

// Holding: monitors A (the primary) and B to its right, or D below-right of A.
const TRect kA{0, 0, 1024, 768}, kB{1024, 0, 2048, 768}, kD{1024, 768, 2048, 1536};

struct HoldStep {
    enum Kind { Monitors, Offer, Release } kind;
    std::uint64_t t;
    // The braces let rows skip this field with {} and still set the place and verdict after it.
    std::vector<TRect> monitors{};  // Monitors
    TPoint at{};                  // Offer
    MotionFilter::Verdict verdict = MotionFilter::Verdict::User;  // Offer
    // Left out, it expects that nothing has been handed on up to this step.
    std::vector<TPoint> delivered{};  // Release: every motion handed on so far, in order
};

struct HoldStory {
    const char* name;
    std::vector<HoldStep> steps;
};

// A pointer is held when it lands on the point of another monitor nearest to its last place. Right
// and bottom edges are exclusive, so from (1500, 300) on kB the nearest point of kA is (1023,
// 300), and from (1500, 1000) on kD it is (1023, 767). Landing on (1023, 310) from y 300 misses
// that point and counts at once.
TEST(MotionFilterTest, HoldsWhatMayBeTheSystemPuttingAStrandedPointer) {
    using V = MotionFilter::Verdict;
    constexpr auto Mon = HoldStep::Monitors;
    constexpr auto Off = HoldStep::Offer;
    constexpr auto Rel = HoldStep::Release;
    // The fixed times need H above 200, so that the list at 5200 still falls within the hold begun
    // at 5000.
    constexpr std::uint64_t H = MotionFilter::kHoldMs;
    // The hold runs from the first held motion. Nothing is handed on at 5000 + H - 1, and at 5000
    // + H both motions go, though the second came 100 ms later. A motion that arrives during a
    // hold is held as well, which keeps the order. Repeating the same list is no change and drops
    // nothing, and the first list a filter gets doesn't start a burst.
    const HoldStory stories[] = {
        {"onto the nearest point of the scene, then the list changes: dropped, and its place rests",
         {{Mon, 0, {kA, kB}}, {Off, 10, {}, {1500, 300}}, {Off, 5000, {}, {1023, 300}, V::Held},
          {Off, 5003, {}, {1023, 300}, V::System}, {Rel, 5100}, {Mon, 5190, {kA}}, {Rel, 5000 + H},
          {Off, 8000, {}, {1023, 300}, V::System}, {Off, 8001, {}, {500, 300}, V::User}}},
        {"no change within the hold: handed on in order with the motions after it",
         {{Mon, 0, {kA, kB}}, {Off, 10, {}, {1500, 300}}, {Off, 5000, {}, {1023, 300}, V::Held},
          {Off, 5100, {}, {1000, 300}, V::Held}, {Mon, 5200, {kA, kB}}, {Rel, 5000 + H - 1},
          {Rel, 5000 + H, {}, {}, V::User, {{1023, 300}, {1000, 300}}}, {Off, 7000, {}, {990, 300}}}},
        {"the nearest corner of a monitor off diagonally",
         {{Mon, 0, {kA, kD}}, {Off, 10, {}, {1500, 1000}}, {Off, 5000, {}, {1023, 767}, V::Held},
          {Mon, 5100, {kA}}, {Rel, 5000 + H}}},
        {"a move onto another monitor off its nearest point, or within one, counts at once",
         {{Mon, 0, {kA, kB}}, {Off, 10, {}, {1500, 300}}, {Off, 20, {}, {1023, 310}},
          {Off, 30, {}, {1030, 310}}, {Off, 40, {}, {1400, 310}}}},
        {"the news before the motion: the motion is the system's",
         {{Mon, 0, {kA, kB}}, {Off, 10, {}, {1500, 300}}, {Mon, 5000, {kA}},
          {Off, 5003, {}, {1023, 300}, V::System}}},
        {"without a list of monitors nothing is held",
         {{Off, 10, {}, {1500, 300}}, {Off, 5000, {}, {1023, 300}}}},
        {"the first motion has no place before it", {{Mon, 0, {kA, kB}}, {Off, 10, {}, {1023, 300}}}},
    };
    for (const HoldStory& story : stories) {
        // New for each story, so no list, last place or held motion carries over.
        MotionFilter filter;
        std::vector<TPoint> delivered;
        for (std::size_t i = 0; i < story.steps.size(); ++i) {
            const HoldStep& s = story.steps[i];
            const std::string where = std::string(story.name) + ", step " + std::to_string(i);
            switch (s.kind) {
            case HoldStep::Monitors: filter.Monitors(s.monitors, s.t); break;
            case HoldStep::Offer: {
                // The callback may run in a later Release step, when this step's locals are gone,
                // so it takes the place by value; delivered outlives the loop and can go by
                // reference.
                const TPoint at = s.at;
                // Offer runs the callback only for motions it held. With a User verdict the caller
                // must act on the motion itself, which is why (1500, 300) is missing from the
                // delivered list in the second story.
                EXPECT_EQ(filter.Offer(at, s.t, [&delivered, at] { delivered.push_back(at); }), s.verdict) << where;
                break;
            }
            case HoldStep::Release:
                filter.Release(s.t);
                EXPECT_EQ(delivered, s.delivered) << where;
                break;
            }
        }
        // Each story must end with its held motions either handed on or dropped.
        EXPECT_FALSE(filter.Holding()) << story.name;
    }
}

}  // namespace
}  // namespace zerpo
