// Builds scenes the way the entry does, on the headless window layer, for the scene tests.
#pragma once
#include <memory>
#include <vector>

#include "HeadlessPlatform.h"
#include "Zerpo.h"

namespace zerpo::testing {

struct SceneFixture {
    HeadlessPlatform platform;
    std::unique_ptr<TForm1> scene;
    FrameStore frame;  // what a window would present

    // Created at the clock `clockMs`, shown at width x height (over a pane of that size in preview).
    TForm1& Create(std::int32_t width, std::int32_t height, std::uint32_t clockMs = 0, bool preview = false) {
        scene = platform.StartScene(width, height, clockMs, preview);
        return *scene;
    }
    // Recomposes what changed into `frame`; returns the rectangles written.
    std::vector<TRect> Compose() { return scene->ComposeInto(frame); }
    ~SceneFixture() { PreviewParent = 0; }
};

}  // namespace zerpo::testing
