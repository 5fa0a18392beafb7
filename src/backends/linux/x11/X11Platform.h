// The entry's platform on X11 (SDL draws the scene): the single-instance lock, the application title, the
// dialogs and the SDL scene windows with their message loop.
//
// Supports: every mode of the entry, the preview in any X window given by number, the hack modes
// (a screen saver host's window, the desktop's root), covers over the other monitors, a scale
// from the command line, GDK_SCALE or Xft.dpi, any X screen with a TrueColor visual, dialogs and
// boxes in GTK 3 loaded only when one is shown.
// Leaves out: Wayland's own protocol (the Wayland show is a backend of its own; this one runs
// through XWayland there), a change of scale while the scene runs, an
// application window (X has none), and a box's code address (an uncaught error shows zeros).
#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoverWindows.h"
#include "EventPump.h"
#include "Dialogs.h"
#include "FocusKeeper.h"
#include "SceneWindow.h"
#include "Zerpo.h"

namespace zerpo {

class X11Platform : public EntryPlatform {
public:
    // `exePath`: the executable's file, for the application title and the uncaught-error text.
    explicit X11Platform(std::string exePath);
    ~X11Platform() override;

    // Runs as a screen saver host's hack: the preview's scene goes into `embedding`'s kind of
    // window, there is no single-instance lock, the host owns the pointer, errors go to standard
    // error (a box would wait for a user the host keeps away), and SIGTERM or SIGINT end the run
    // cleanly at any point. `programName` prefixes those error lines. Call before RunZerpo.
    void BecomeHack(Embedding embedding, std::string programName);

    // The scale asked for on the command line; without one the desktop's is used (GDK_SCALE, then
    // the Xft.dpi resource / 96, else 1).
    void SetScaleOption(std::optional<double> scale) { scaleOption_ = scale; }

    bool CreateInstanceLock(const std::string& name) override;
    void AddToolWindowStyle() override;
    void SetApplicationTitle(const std::string& title) override;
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
    void ShowApplicationWindow() override;

    void ShowHandlerError(const Exception& e) override;
    void ReportUncaughtError(const Exception& e) override;

private:
    void StartVideo();
    bool Ended(TForm1& scene, SceneWindow& main);
    SceneWindow* Find(TForm1& scene);
    SceneWindow* FindById(Uint32 id);
    // The covers go with the scene they surround.
    void RemoveCovers(TForm1& scene);
    // Shows the pointer shape the form asks for, over all scene windows (SDL has one shape).
    void ApplyCursor(TForm1& scene);
    double SceneScale();

    std::string exePath_;
    std::string title_;
    bool toolWindow_ = false;
    bool videoStarted_ = false;
    bool sessionEnded_ = false;  // SIGTERM, SIGINT or the session's end
    bool hack_ = false;
    Embedding embedding_ = Embedding::PreviewPane;
    std::string programName_;
    std::optional<double> scaleOption_;
    Dialogs dialogs_;
    x11::EventPump pump_;  // before the windows that listen to it
    std::vector<std::unique_ptr<SceneWindow>> windows_;
    // The show's covers over the other monitors, while its scene is on the screen.
    std::unique_ptr<CoverWindows> covers_;
    // The show's hold on the keyboard and the pointer, while its scene is on the screen.
    std::unique_ptr<FocusKeeper> focus_;
    TCursor shownCursor_ = crDefault;
    SDL_Cursor* arrow_ = nullptr;
};

}  // namespace zerpo
