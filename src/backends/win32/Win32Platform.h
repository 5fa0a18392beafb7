// The entry's platform on Windows: the single-instance mutex, the application window, the message
// boxes, the settings dialog, the scene window and the message loop.
//
// Supports: every mode of the entry (show, preview in the host's pane, settings, the password
// message); a preview that follows its pane's size; the form's timers as the window's message
// timers; the scale of the scene window's monitor, followed when it changes; covers over the other
// monitors; the uncaught-error box with the code's address.
// Leaves out: setting a password (the message says so), stored settings, drawing the scene
// anywhere but its own window.
#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "AppWindow.h"
#include "CoverWindows.h"
#include "SceneWindow.h"
#include "SettingsDialog.h"
#include "Zerpo.h"

namespace zerpo::win32 {

class Win32Platform : public EntryPlatform {
public:
    // `exePath`: the program file, for the application title and the error report.
    explicit Win32Platform(std::string exePath);
    ~Win32Platform() override;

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
    SceneWindow* Find(TForm1& scene);
    // The covers go with the scene they surround.
    void RemoveCovers(TForm1& scene);
    // Takes messages until a quit request; keys for the dialog go through its own handling first.
    void RunLoop(SettingsDialog* dialog);
    // The window that a box shown while forms are up should sit above.
    HWND MessageOwner();

    std::string exePath_;
    std::string title_;
    HANDLE instanceMutex_ = nullptr;
    AppWindow app_;
    std::unique_ptr<SettingsDialog> dialog_;
    std::map<TForm1*, std::unique_ptr<SceneWindow>> scenes_;
    // The show's covers over the other monitors, while its scene is on the screen.
    std::unique_ptr<CoverWindows> covers_;
};

}  // namespace zerpo::win32
