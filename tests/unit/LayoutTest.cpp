// Sprite placement: the first layout for real scene sizes, MulDiv's rounding, moving and re-placing.
#include <gtest/gtest.h>

#include <map>

#include "SceneFixture.h"

namespace zerpo {
namespace {

using testing::SceneFixture;

// A failed MulDiv answers -1, which is also a true result: -1 * 1 / 2 is -0.5 and rounds away from
// zero to -1. The return value alone therefore doesn't tell a caller that a call failed.
TEST(MulDivTest, RoundsHalvesAwayFromZeroAndFailsLikeTheSystem) {
    struct Case {
        std::int32_t a, b, c, expected;
    };
    // The first two rows are the centre of ImgCloud5 from the layout tables below, scaled from 572
    // x 628 to 1024 x 768. The product needs 64 bits, since 0x7FFFFFFF * 2 / 2 must come back
    // whole; only a quotient outside 32 bits fails, as 46341 * 46341 = 2147488281 does.
    const Case cases[] = {
        {347, 1024, 572, 621},  {512, 768, 628, 626},  {1, 1, 2, 1},     {-1, 1, 2, -1},   {1, -1, 2, -1},
        {-1, -1, 2, 1},         {3, 1, 2, 2},          {5, 1, 4, 1},     {7, 1, 4, 2},     {-7, 1, 4, -2},
        {7, -1, -4, 2},         {10, 10, 0, -1},       {0, 0, 0, -1},    {0, 5, 7, 0},
        {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},                {0x7FFFFFFF, 2, 1, -1},  // overflow
        {std::numeric_limits<std::int32_t>::min(), 1, -1, -1},
        {std::numeric_limits<std::int32_t>::min(), -1, 1, -1},
        {std::numeric_limits<std::int32_t>::min(), 1, 1, std::numeric_limits<std::int32_t>::min()},
        {46341, 46341, 1, -1},  {46340, 46341, 2, 1073720970},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

using Boxes = std::map<std::string, std::pair<std::int32_t, std::int32_t>>;

// Keyed by name, so the order of the sprites is lost here; StackingOrderAndSizes checks order and
// sizes.
Boxes BoxesOf(const TForm1& s) {
    Boxes boxes;
    for (const auto& sprite : s.Sprites().Sprites()) boxes[sprite->Name()] = {sprite->Left(), sprite->Top()};
    return boxes;
}

TEST(LayoutTest, FirstLayoutTables) {
    // These three keep the same box at every scene size. Each left is minus the sprite's own
    // width, so the sprite starts just outside the left edge.
    const Boxes corner = {{"ImgFish3", {-128, 120}}, {"ImgFish4", {-79, 376}}, {"ImgFish5", {-92, 472}}};
    struct Case {
        std::int32_t width, height;
        bool preview;
        Boxes anchorless;
    };
    // The other sprites keep their centre at the same fraction of the scene. ImgCloud1 is 161 x 73
    // with its design box at (303, -4), so its centre is (303 + 80, -4 + 36) = (383, 32). At 1024
    // x 768 that scales to (686, 39), and taking the halves off again gives (606, 3). Halves are
    // cut to whole pixels both ways, which is why the design size comes back unchanged.
    const Case cases[] = {
        {1024, 768, false,
         {{"ImgCloud5", {528, 585}}, {"ImgCloud4", {647, 461}}, {"ImgCloud2", {577, 111}}, {"ImgFish2", {5, -23}},
          {"ImgCloud3", {568, 268}}, {"ImgFish1", {34, -8}}, {"ImgCloud1", {606, 3}}}},
        {152, 112, true,
         {{"ImgCloud5", {-1, 50}}, {"ImgCloud4", {40, 30}}, {"ImgCloud2", {2, -26}}, {"ImgFish2", {-70, -47}},
          {"ImgCloud3", {4, -9}}, {"ImgFish1", {-61, -37}}, {"ImgCloud1", {22, -30}}}},
        // The design size leaves every sprite on its design box.
        {572, 628, false,
         {{"ImgCloud5", {254, 471}}, {"ImgCloud4", {332, 369}}, {"ImgCloud2", {279, 82}}, {"ImgFish2", {-34, -28}},
          {"ImgCloud3", {276, 209}}, {"ImgFish1", {-15, -14}}, {"ImgCloud1", {303, -4}}}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that the boxes come from a first layout and not from
        // re-placing an earlier one.
        SceneFixture f;
        Boxes expected = c.anchorless;
        expected.insert(corner.begin(), corner.end());
        EXPECT_EQ(BoxesOf(f.Create(c.width, c.height, 0, c.preview)), expected) << c.width << "x" << c.height;
    }
}

TEST(LayoutTest, StackingOrderAndSizes) {
    SceneFixture f;
    const TForm1& s = f.Create(1024, 768);
    // A vector, so the order counts as much as the values. The sizes must agree with kSizes in
    // IconCodecTest.cpp.
    const std::vector<std::tuple<std::string, std::int32_t, std::int32_t, bool>> expected = {
        {"ImgFish3", 128, 94, true},   {"ImgFish4", 79, 49, true},    {"ImgFish5", 92, 46, true},
        {"ImgCloud5", 186, 83, true},  {"ImgCloud4", 133, 87, true},  {"ImgCloud2", 196, 98, true},
        {"ImgFish2", 167, 103, false}, {"ImgCloud3", 188, 113, true}, {"ImgFish1", 154, 84, false},
        {"ImgCloud1", 161, 73, true}};
    std::vector<std::tuple<std::string, std::int32_t, std::int32_t, bool>> actual;
    for (const auto& sprite : s.Sprites().Sprites())
        actual.emplace_back(sprite->Name(), sprite->Width(), sprite->Height(), sprite->Enabled);
    EXPECT_EQ(actual, expected);
}

TEST(LayoutTest, SameValueAssignmentChangesNothing) {
    SceneFixture f;
    TForm1& s = f.Create(1024, 768);
    // Composing comes first, so that what Create marked dirty doesn't hide whether the two
    // assignments below add anything.
    f.Compose();
    // A copy, not a reference; otherwise the comparison below would hold the anchor against
    // itself.
    const auto anchor = s.ImgCloud1->Anchor();
    s.ImgCloud1->SetLeft(s.ImgCloud1->Left());
    s.ImgCloud1->SetTop(s.ImgCloud1->Top());
    EXPECT_TRUE(s.Sprites().Dirty().Empty());
    EXPECT_EQ(anchor.sceneWidth, s.ImgCloud1->Anchor().sceneWidth);
    EXPECT_EQ(anchor.sceneHeight, 628);  // still the design record: no assignment took place
}

TEST(LayoutTest, ResizeKeepsTheFractionOfTheLastAssignment) {
    SceneFixture f;
    TForm1& s = f.Create(1024, 768);
    s.ImgCloud1->SetLeft(400);  // records centre (480, 39) in 1024 x 768
    s.ImgFish4->SetLeft(300);
    // ImgCloud1's recorded centre (480, 39) doubles to (960, 78), less its halves 80 and 36.
    // Scaled the same way, ImgFish4 would land at 2 * (300 + 39) - 39 = 639 instead of staying at
    // 300.
    s.SetDeviceSize(2048, 1536);
    EXPECT_EQ(s.ImgCloud1->Left(), 960 - 80);
    EXPECT_EQ(s.ImgCloud1->Top(), 78 - 36);
    EXPECT_EQ(s.ImgFish4->Left(), 300);  // corner-anchored: never moved by a size change
    EXPECT_EQ(s.ImgFish4->Top(), 376);
    s.SetDeviceSize(1024, 768);  // re-placement left the record alone, so it comes back exactly
    EXPECT_EQ(s.ImgCloud1->Left(), 400);
    EXPECT_EQ(s.ImgCloud1->Top(), 3);
}

TEST(LayoutTest, ResizeToZeroAndBackIsHarmless) {
    SceneFixture f;
    TForm1& s = f.Create(0, 0, 0, true);  // a pane that could not be read
    // The timer also runs while the scene is 0 x 0, so the later resize starts from whatever that
    // step left behind.
    s.Timer1Timer(nullptr);
    f.Compose();
    s.SetDeviceSize(300, 200);
    s.Timer1Timer(nullptr);
    EXPECT_EQ(f.Compose().size(), 1u);
}

}  // namespace
}  // namespace zerpo
