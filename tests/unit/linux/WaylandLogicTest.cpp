// What the Wayland show decides without a compositor: the scene's output, the buffers at a scale,
// pointer places over the scene, and key codes.
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "KeySyms.h"
#include "OutputLayout.h"

namespace zerpo::wayland {
namespace {

// Takes a corner and a size, not two corners: Box(1280, 0, 1024, 768) ends at x = 2304.
TRect Box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { return TRect::FromBox(x, y, w, h); }

// The output at the origin wins wherever it stands in the list; otherwise the first usable one is
// taken. An OutputPlace with its flag left out counts as usable, while false rules it out even at
// the origin.
TEST(WaylandLayoutTest, SceneOutput) {
    struct Case {
        const char* what;
        std::vector<OutputPlace> outputs;
        // An index into outputs in the order announced. 0 is a valid choice and differs from
        // nullopt, which means no output can carry the scene.
        std::optional<std::size_t> scene;
    };
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"one", {{Box(0, 0, 1280, 720)}}, 0},
        {"the origin's, announced second", {{Box(1280, 0, 1024, 768)}, {Box(0, 0, 1280, 720)}}, 1},
        {"none at the origin: the first announced", {{Box(1920, 0, 800, 600)}, {Box(-1280, 0, 1280, 720)}}, 0},
        {"the origin's is going: the first usable",
         {{Box(-800, 0, 800, 600)}, {Box(0, 0, 1280, 720), false}, {Box(1280, 0, 1024, 768)}},
         0},
        {"only unusable ones", {{Box(0, 0, 1280, 720), false}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseSceneOutput(c.outputs), c.scene) << c.what;
}

// A whole scale is carried by bufferScale; a fractional one keeps bufferScale at 1 and needs a
// viewport. At 1.5, 853 x 480 gives 1279.5 x 720, hence a buffer of 1280 x 720. Without a
// viewporter 1.5 becomes 2 and 1.25 becomes 1. Scales are clamped to 1 through 4, so 6.0 turns 100
// x 100 into 400 x 400.
TEST(WaylandLayoutTest, BufferAtScale) {
    struct Case {
        std::int32_t width, height;
        double scale;
        bool viewporter;
        BufferPlan plan;
    };
    const Case cases[] = {
        {1280, 720, 1.0, true, {1280, 720, 1.0, 1, false}},
        {640, 360, 2.0, true, {1280, 720, 2.0, 2, false}},       // whole scales go to the buffer
        {1920, 1080, 3.0, false, {5760, 3240, 3.0, 3, false}},
        {1280, 720, 1.5, true, {1920, 1080, 1.5, 1, true}},       // fractional: through a viewport
        {1536, 864, 1.25, true, {1920, 1080, 1.25, 1, true}},
        {853, 480, 1.5, true, {1280, 720, 1.5, 1, true}},         // 1279.5 rounds up
        {1280, 720, 1.5, false, {2560, 1440, 2.0, 2, false}},     // no viewporter: the nearest whole scale
        {1280, 720, 1.25, false, {1280, 720, 1.0, 1, false}},
        {800, 600, 0.5, true, {800, 600, 1.0, 1, false}},         // clamped to the scene's range
        {100, 100, 6.0, true, {400, 400, 4.0, 4, false}},
        {0, 0, 2.0, true, {0, 0, 2.0, 2, false}},                 // not configured yet
    };
    for (const Case& c : cases) {
        const BufferPlan p = PlanBuffer(c.width, c.height, c.scale, c.viewporter);
        // The trace lasts until the end of the loop body and adds the row to each failure below
        // it.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scale << (c.viewporter ? "" : " without viewporter"));
        EXPECT_EQ(p.width, c.plan.width);
        EXPECT_EQ(p.height, c.plan.height);
        // Exact comparison of doubles works because scales such as 1.25 and 1.5 have exact binary
        // forms; a row with 1.1 might need a tolerance.
        EXPECT_EQ(p.scale, c.plan.scale);
        EXPECT_EQ(p.bufferScale, c.plan.bufferScale);
        EXPECT_EQ(p.viewport, c.plan.viewport);
    }
    // The argument counts 120ths: 180 / 120 = 1.5.
    EXPECT_EQ(FractionalScale(120), 1.0);
    EXPECT_EQ(FractionalScale(180), 1.5);
}

TEST(WaylandLayoutTest, PointerPlaces) {
    // Over the scene: its logical coordinates in device pixels, the pixel they fall in.
    EXPECT_EQ(ScenePoint(10.5, 20.0, 1.0).X, 10);
    // The scale is applied before the fraction is dropped: 10.5 * 2 = 21, whereas cutting first
    // would give 20.
    EXPECT_EQ(ScenePoint(10.5, 20.0, 2.0).X, 21);
    // 20.25 * 1.5 = 30.375, which falls in pixel 30.
    EXPECT_EQ(ScenePoint(10.5, 20.25, 1.5).Y, 30);
}

// Letters map to one code whatever their case. Keypad digits have codes of their own, while keypad
// Enter and the keypad arrow share those of the main keys. A keysym without a mapping, even
// NoSymbol, gives 0xFF rather than 0.
TEST(WaylandKeysTest, VirtualKeyCodes) {
    struct Case {
        std::uint32_t keysym;
        std::uint16_t vk;
    };
    const Case cases[] = {
        {XKB_KEY_a, 'A'},          {XKB_KEY_z, 'Z'},          {XKB_KEY_Q, 'Q'},
        {XKB_KEY_0, '0'},          {XKB_KEY_9, '9'},          {XKB_KEY_F1, 0x70},
        {XKB_KEY_F12, 0x7B},       {XKB_KEY_F24, 0x87},       {XKB_KEY_KP_0, 0x60},
        {XKB_KEY_KP_9, 0x69},      {XKB_KEY_Escape, 0x1B},    {XKB_KEY_space, 0x20},
        {XKB_KEY_Return, 0x0D},    {XKB_KEY_KP_Enter, 0x0D},  {XKB_KEY_Tab, 0x09},
        {XKB_KEY_ISO_Left_Tab, 0x09}, {XKB_KEY_Shift_R, 0x10}, {XKB_KEY_Control_L, 0x11},
        {XKB_KEY_Alt_L, 0x12},     {XKB_KEY_Super_L, 0x5B},   {XKB_KEY_Left, 0x25},
        {XKB_KEY_KP_Down, 0x28},   {XKB_KEY_Delete, 0x2E},    {XKB_KEY_Num_Lock, 0x90},
        {XKB_KEY_semicolon, 0xBA}, {XKB_KEY_slash, 0xBF},     {XKB_KEY_apostrophe, 0xDE},
        {XKB_KEY_dead_acute, 0xFF}, {XKB_KEY_XF86AudioMute, 0xFF}, {XKB_KEY_NoSymbol, 0xFF},
    };
    // Keysyms are printed in hex on failure, the form used for them in the xkbcommon header.
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyOfKeysym(c.keysym), c.vk) << std::hex << c.keysym;
}

}  // namespace
}  // namespace zerpo::wayland
