// A window layer without windows: the scene takes the size it is given, the clock is whatever the
// driver sets, and nothing is shown.
//
// Supports: show and preview scenes at any size and scale, a clock the driver sets, handler errors
// collected as text. Leaves out: windows, input devices, timers (the driver calls the handlers)
// and the entry's other modes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Zerpo.h"

namespace zerpo {

class HeadlessPlatform : public ScenePlatform {
public:
    std::int32_t screenWidth = 0, screenHeight = 0;
    std::uint32_t clockMs = 0;
    double scale = 1.0;  // device pixels to a logical one, given to every scene made
    std::vector<std::string> errors;  // handler errors shown while running

    ~HeadlessPlatform() override;

    UtcTimeOfDay UtcNow() override { return TimeOfDayFromMilliseconds(clockMs); }
    void CreateSceneWindow(TForm1& scene, std::int32_t) override { scene.SetScale(scale); }
    void ShowSceneMaximized(TForm1& scene) override { scene.SetDeviceSize(screenWidth, screenHeight); }
    void SetSceneBounds(TForm1& scene, std::int32_t, std::int32_t, std::int32_t width, std::int32_t height) override {
        scene.SetDeviceSize(width, height);
    }
    void HideSceneWindow(TForm1&) override {}
    void DestroySceneWindow(TForm1&) override {}
    void ShowHandlerError(const Exception& e) override { errors.push_back(HandlerErrorText(e)); }

    // Creates a scene as the entry would in show mode, or in preview mode over a pane of the given
    // size (device pixels), with the clock at clockMs.
    std::unique_ptr<TForm1> StartScene(std::int32_t width, std::int32_t height, std::uint32_t clock, bool preview) {
        clockMs = clock;
        screenWidth = width;
        screenHeight = height;
        // A preview stands in a pane of the given size; its handle only has to be non-zero.
        PreviewParent = preview ? 1 : 0;
        PreviewRect = preview ? TRect{0, 0, width, height} : TRect{};
        return zerpo::StartScene(*this, preview);
    }
};

}  // namespace zerpo
