// The show as a Wayland client of its own: the scene on one output and a cover in the sky's colour
// on every other, drawn into shared-memory buffers in device pixels, with the pointer, the keyboard
// and the outputs' comings and goings translated for the scene.
//
// Supports: the show on any compositor with layer-shell (above panels and notifications) or
// xdg-shell (full-screen toplevels), every output covered and followed as outputs come, go, move
// and change scale, whole and fractional scales (the output's, the compositor's preferred one, or
// the command line's), partial damage, the cursor theme's arrow or a plain one, and an end on a
// key, a real movement, a click, the keyboard leaving the show, a signal or a lost connection.
// Leaves out: the dialogs, the preview and the hack modes (they stay X11 clients, through XWayland
// here), message boxes (lines on standard error instead: a box would open beneath the show), an
// application window, and an uncaught error's code address.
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
    // layer-shell or xdg-shell): the X11 path then runs instead, and `why` says what went wrong
    // with a compositor that was named (empty when none was). `scale`: the one asked for on the
    // command line; without one each output's own is used.
    static std::unique_ptr<WaylandPlatform> Connect(const std::string& programName, std::optional<double> scale,
                                                    std::string& why);
    ~WaylandPlatform() override;

    bool CreateInstanceLock(const std::string& name) override;
    void AddToolWindowStyle() override {}  // layer and full-screen surfaces are in no task bar
    void SetApplicationTitle(const std::string& title) override { title_ = title; }
    void ShowMessage(const std::string& text) override;
    void RunSettingsDialog(TForm2& dialog) override;
    bool GetWindowRect(std::int32_t handle, TRect& rect) override;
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
