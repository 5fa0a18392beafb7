// The entry: the single-instance test, the mode letter, the dispatch and the order of the steps of
// each mode, written against the platform operations it needs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "forms/Exceptions.h"
#include "forms/Geometry.h"
#include "forms/Random.h"

namespace zerpo {

inline constexpr const char* kInstanceMutexName = "EX_Mutex";
inline constexpr const char* kPasswordMessage = "パスワード対応していません";
inline constexpr const char* kSettingsTitle = "SdZerpoScr";

// What showing a scene needs of a window layer: the clock, the scene's window and the box for a
// handler's error. A page or a headless driver, which run scenes without the entry, need no more.
class ScenePlatform {
public:
    virtual ~ScenePlatform() = default;

    virtual UtcTimeOfDay UtcNow() = 0;

    // Makes the scene's window, hidden, at the form's size (572 x 628): a child of previewParent
    // when that is not 0, else a stay-on-top top-level window. Throws EOSError when the window
    // system refuses.
    virtual void CreateSceneWindow(TForm1& scene, std::int32_t previewParent) = 0;
    // Shows it maximized (the screen, or the pane) and reports the new size to the scene.
    virtual void ShowSceneMaximized(TForm1& scene) = 0;
    // Places it at once; reports the new size to the scene.
    virtual void SetSceneBounds(TForm1& scene, std::int32_t left, std::int32_t top, std::int32_t width,
                                std::int32_t height) = 0;
    virtual void HideSceneWindow(TForm1& scene) = 0;
    virtual void DestroySceneWindow(TForm1& scene) = 0;

    // A box captioned with the application title, stop icon, HandlerErrorText.
    virtual void ShowHandlerError(const Exception& e) = 0;
};

// What the entry needs beyond that, all of it things a desktop system has: the single-instance
// object, the application's title and window, message boxes, the settings dialog, the preview
// pane's rectangle and a message loop of its own.
class EntryPlatform : public ScenePlatform {
public:
    // Creates the named single-instance object and learns in the same step whether it existed:
    // false when another instance holds it. Held until the process ends.
    virtual bool CreateInstanceLock(const std::string& name) = 0;
    // Keeps the program out of the task bar and the task switcher.
    virtual void AddToolWindowStyle() = 0;
    virtual void SetApplicationTitle(const std::string& title) = 0;
    // A modal message with the application title as caption, no icon, one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // Makes the dialog the main form and runs the message loop until it is closed.
    virtual void RunSettingsDialog(TForm2& dialog) = 0;
    // The outer rectangle of a window in screen coordinates; false (rect untouched) if unreadable.
    virtual bool GetWindowRect(std::int32_t handle, TRect& rect) = 0;
    // The error CreateSceneWindow raises for a preview handle that names no window, for the entry
    // to raise for handle 0, which names none either.
    virtual EOSError NoSuchWindowError() = 0;
    // Runs the loop until the scene asks to close (or the session ends). Errors raised by handlers
    // are shown with ShowHandlerError and the loop goes on.
    virtual void RunMessageLoop(TForm1& scene) = 0;
    // Shows the application's own window (the scene's destroy handler does outside preview mode).
    virtual void ShowApplicationWindow() = 0;

    // The task-modal "アプリケーション エラー" box with UncaughtErrorText.
    virtual void ReportUncaughtError(const Exception& e) = 0;
};

// The steps of show or preview mode before the loop: the scene is created (the global reference
// set first, then its window, its creation sequence, shown maximized), in preview mode placed over
// the pane by PreviewRect, and given CloseOnInput. PreviewParent must already be set. The scene's
// destroy handler calls showApplicationWindow, where the system has such a window.
std::unique_ptr<TForm1> StartScene(ScenePlatform& platform, bool preview,
                                   std::function<void()> showApplicationWindow = {});

// The exit processing for a scene: hidden, its destroy handler, its window destroyed.
void DestroyScene(ScenePlatform& platform, TForm1& scene);

// The mode letter: the second character of argument 1 in upper case (ASCII), or C.
char ModeLetter(const std::vector<std::string>& args);

// What the mode letter asks for: C the settings, A the password message, P and L the preview,
// any other letter the show.
enum class Mode { Settings, Password, Preview, Show };
Mode ModeOf(const std::vector<std::string>& args);

// Runs the program with the arguments after its path; returns the exit status.
int RunZerpo(EntryPlatform& platform, const std::vector<std::string>& args);

}  // namespace zerpo
