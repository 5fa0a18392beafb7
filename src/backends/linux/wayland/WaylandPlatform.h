// The show as a Wayland client of its own: the scene on one output and a cover in the sky's colour
// on every other, drawn into shared-memory buffers in device pixels, with the pointer, the keyboard
// and the outputs' comings and goings translated for the scene. Only the show runs here; the
// dialogs, the preview and the hack modes stay on X11.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Zerpo.h"

namespace zerpo {

namespace wayland {
class Show;
}

class WaylandPlatform : public EntryPlatform {
public:
    // Connects to the compositor that WAYLAND_DISPLAY (or WAYLAND_SOCKET) names. Null when there is
    // none, it does not answer, or it lacks what the show needs (a compositor, shared memory, and
    // layer-shell or xdg-shell): the X11 path then runs instead. `scale`: the one asked for on the
    // command line; without one each output's own is used.
    static std::unique_ptr<WaylandPlatform> Connect(const std::string& programName, std::optional<double> scale);
    ~WaylandPlatform() override;

    bool CreateInstanceLock(const std::string& name) override;
    void AddToolWindowStyle() override {}  // layer and full-screen surfaces are in no task bar
    void SetApplicationTitle(const std::string& title) override { title_ = title; }
    void ShowMessage(const std::string& text) override;
    void RunSettingsDialog(TForm2& dialog) override;
    bool GetWindowRect(std::int32_t handle, TRect& rect) override;
    EOSError NoSuchWindowError() override;
    UtcTimeOfDay UtcNow() override;

    void CreateSceneWindow(TForm1& scene, std::int32_t previewParent) override;
    void ShowSceneMaximized(TForm1& scene) override;
    void SetSceneBounds(TForm1& scene, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) override;
    void RunMessageLoop(TForm1& scene) override;
    void HideSceneWindow(TForm1& scene) override;
    void DestroySceneWindow(TForm1& scene) override;
    void ShowApplicationWindow() override {}

    void ShowHandlerError(const Exception& e) override;
    void ReportUncaughtError(const Exception& e) override;

private:
    WaylandPlatform(std::string programName, std::unique_ptr<wayland::Show> show);

    std::string programName_;
    std::string title_;
    std::unique_ptr<wayland::Show> show_;
};

}  // namespace zerpo
