// A window layer without windows: the scene takes the size it is given, the clock is whatever the
// driver sets, and nothing is shown.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Zerpo.h"

namespace zerpo {

class HeadlessPlatform : public EntryPlatform {
public:
    std::int32_t screenWidth = 0, screenHeight = 0;
    std::uint32_t clockMs = 0;
    double scale = 1.0;  // device pixels to a logical one, given to every scene made
    std::vector<std::string> errors;  // handler errors shown while running

    bool CreateInstanceLock(const std::string&) override { return true; }
    void AddToolWindowStyle() override {}
    void SetApplicationTitle(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    void RunSettingsDialog(TForm2&) override {}
    bool GetWindowRect(std::int32_t, TRect&) override { return false; }
    UtcTimeOfDay UtcNow() override { return TimeOfDayFromMilliseconds(clockMs); }
    void CreateSceneWindow(TForm1& scene, std::int32_t) override { scene.SetScale(scale); }
    void ShowSceneMaximized(TForm1& scene) override { scene.SetDeviceSize(screenWidth, screenHeight); }
    void SetSceneBounds(TForm1& scene, std::int32_t, std::int32_t, std::int32_t width, std::int32_t height) override {
        scene.SetDeviceSize(width, height);
    }
    void RunMessageLoop(TForm1&) override {}
    void HideSceneWindow(TForm1&) override {}
    void DestroySceneWindow(TForm1&) override {}
    void ShowApplicationWindow() override {}
    void ShowHandlerError(const Exception& e) override { errors.push_back(HandlerErrorText(e)); }
    void ReportUncaughtError(const Exception& e) override { errors.push_back(e.Message()); }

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
