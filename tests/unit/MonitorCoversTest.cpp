// The covers of a show on several monitors: which monitors get one, and which cover window goes
// where when the monitors change.
#include <gtest/gtest.h>

#include "forms/MonitorCovers.h"

namespace zerpo {
namespace {

// Takes a corner and a size, unlike the braced rectangles in MotionFilterTest.cpp, which give
// right and bottom edges.
TRect Box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { return TRect::FromBox(x, y, w, h); }

TEST(MonitorCoversTest, EveryMonitorTheSceneDoesNotFill) {
    const TRect scene = Box(0, 0, 1920, 1080);
    struct Case {
        const char* what;
        std::vector<TRect> monitors;
        std::vector<TRect> covered;
    };
    // Covers are what remains of a monitor once the scene is cut away, in monitor order, with
    // equal areas listed once. A monitor is cut into bands above and below the scene at its full
    // width, then the parts left and right at the shared height, so pieces don't overlap. For the
    // corner case, the monitor spans x 1600 to 2880 and y 900 to 1620: below 1080 remain 1280 x
    // 540, and beside 1920 remain 960 x 180.
    const Case cases[] = {
        {"one monitor", {scene}, {}},
        {"a second beside it", {scene, Box(1920, 0, 1280, 720)}, {Box(1920, 0, 1280, 720)}},
        {"the primary listed last, a third left of it",
         {Box(-1024, 300, 1024, 768), Box(1920, 0, 1280, 720), scene},
         {Box(-1024, 300, 1024, 768), Box(1920, 0, 1280, 720)}},
        {"a smaller monitor mirroring part of the primary", {scene, Box(0, 0, 1280, 720)}, {}},
        {"two mirrored monitors beside it share a cover",
         {scene, Box(1920, 0, 1280, 720), Box(1920, 0, 1280, 720)},
         {Box(1920, 0, 1280, 720)}},
        {"one reaching into the scene's area: the part outside it",
         {scene, Box(1600, 0, 1280, 720)},
         {Box(1920, 0, 960, 720)}},
        {"one over the scene's corner: the band below it, then the part beside it",
         {scene, Box(1600, 900, 1280, 720)},
         {Box(1600, 1080, 1280, 540), Box(1920, 900, 960, 180)}},
        {"one larger than the scene all round", {Box(-10, -10, 1940, 1100)},
         {Box(-10, -10, 1940, 10), Box(-10, 1080, 1940, 10), Box(-10, 0, 10, 1080), Box(1920, 0, 10, 1080)}},
        {"an empty monitor", {scene, Box(1920, 0, 0, 720)}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CoverAreas(c.monitors, scene), c.covered) << c.what;
}

TEST(MonitorCoversTest, CoversStayMoveOrComeAndGo) {
    const TRect a = Box(1920, 0, 1280, 720), b = Box(3200, 0, 640, 480), c = Box(-800, 0, 800, 600);
    struct Case {
        const char* what;
        std::vector<TRect> current, wanted;
        std::vector<int> assigned;
    };
    // Entry i of the result belongs to wanted[i] and holds the index of the current cover to use,
    // or -1 for a new one. Exact matches go before leftovers: from {a, b} to {b}, cover 1 stays
    // put although cover 0 is free. From {a, b} to {a, c}, c matches nothing and takes the unused
    // cover 1. A current index absent from the result is a cover no longer needed.
    const Case cases[] = {
        {"nothing changed", {a, b}, {a, b}, {0, 1}},
        {"a monitor added", {a}, {a, b}, {0, -1}},
        {"the first of two removed: the second's cover stays", {a, b}, {b}, {1}},
        {"a monitor moved: its cover moves", {a, b}, {a, c}, {0, 1}},
        {"listed in another order", {a, b}, {b, a}, {1, 0}},
        {"all gone", {a, b}, {}, {}},
        {"from none", {}, {c, a}, {-1, -1}},
    };
    for (const Case& t : cases) EXPECT_EQ(AssignCovers(t.current, t.wanted), t.assigned) << t.what;
}

}  // namespace
}  // namespace zerpo
