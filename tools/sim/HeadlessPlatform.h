// A window layer without windows: the scene takes the size it is given, the clock is whatever the
// driver sets, and nothing is shown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Zerpo.h"

namespace zerpo {

class HeadlessPlatform : public EntryPlatform {
public:
    std::int32_t screenWidth = 0, screenHeight = 0;
    std::uint32_t clockMs = 0;
    std::vector<std::string> errors;  // handler errors shown while running

    bool CreateInstanceLock(const std::string&) override { return true; }
    void AddToolWindowStyle() override {}
    void SetApplicationTitle(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    void RunSettingsDialog(TForm2&) override {}
    bool GetWindowRect(std::int32_t, TRect&) override { return false; }
    UtcTimeOfDay UtcNow() override { return TimeOfDayFromMilliseconds(clockMs); }
    void CreateSceneWindow(TForm1&, std::int32_t) override {}
    void ShowSceneMaximized(TForm1& scene) override { scene.SetSize(screenWidth, screenHeight); }
    void SetSceneBounds(TForm1& scene, std::int32_t, std::int32_t, std::int32_t width, std::int32_t height) override {
        scene.SetSize(width, height);
    }
    void RunMessageLoop(TForm1&) override {}
    void HideSceneWindow(TForm1&) override {}
    void DestroySceneWindow(TForm1&) override {}
    void ShowApplicationWindow() override {}
    void ShowHandlerError(const Exception& e) override { errors.push_back(HandlerErrorText(e)); }
    void ReportUncaughtError(const Exception& e) override { errors.push_back(e.Message()); }
};

}  // namespace zerpo
