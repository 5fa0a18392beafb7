// The entry's platform operations on Windows.
#include "Win32Platform.h"

#include <cstdio>

#include "MessageBoxes.h"
#include "SystemError.h"
#include "forms/Clock.h"
#include "forms/CommandLine.h"

namespace zerpo::win32 {

Win32Platform::Win32Platform(std::string exePath)
    : exePath_(std::move(exePath)), title_(ApplicationTitleFromPath(exePath_)) {
    app_.SetTitle(title_);
}

Win32Platform::~Win32Platform() {
    covers_.reset();
    scenes_.clear();
    dialog_.reset();
}

bool Win32Platform::CreateInstanceLock(const std::string& name) {
    // Creating and learning whether it already existed is one step, so two starts at the same
    // moment cannot both go on. The handle is held until the process ends.
    SetLastError(0);
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    instanceMutex_ = mutex;  // a failed creation goes unnoticed: the program runs all the same
    return true;
}

void Win32Platform::AddToolWindowStyle() { app_.AddToolWindowStyle(); }

void Win32Platform::SetApplicationTitle(const std::string& title) {
    title_ = title;
    app_.SetTitle(title);
}

void Win32Platform::ShowMessage(const std::string& text) { ShowPlainMessage(app_.Handle(), text, title_); }

void Win32Platform::RunSettingsDialog(TForm2& form) {
    dialog_ = std::make_unique<SettingsDialog>(form, [this](const Exception& e) { ShowHandlerError(e); });
    dialog_->Create(app_.Handle());
    app_.SetMainForm(dialog_->Handle());
    app_.Show(false);
    dialog_->Show();
    RunLoop(dialog_.get());
    // The dialog stays on the screen until the program ends; the form object does not.
    dialog_->Detach();
}

bool Win32Platform::GetWindowRect(std::int32_t handle, TRect& rect) {
    RECT r;
    if (!::GetWindowRect(HandleFromInt32(handle), &r)) return false;
    rect = TRect{r.left, r.top, r.right, r.bottom};
    return true;
}

// What creating a child of a handle that names no window reports.
EOSError Win32Platform::NoSuchWindowError() {
    return EOSError(OsErrorText(ERROR_INVALID_WINDOW_HANDLE, SystemErrorText(ERROR_INVALID_WINDOW_HANDLE)));
}

UtcTimeOfDay Win32Platform::UtcNow() { return SystemUtcNow(); }

void Win32Platform::CreateSceneWindow(TForm1& scene, std::int32_t previewParent) {
    auto window = std::make_unique<SceneWindow>(scene, [this](const Exception& e) { ShowHandlerError(e); });
    window->Create(app_.Handle(), previewParent);
    if (scenes_.empty()) app_.SetMainForm(window->Handle());
    scenes_[&scene] = std::move(window);
}

SceneWindow* Win32Platform::Find(TForm1& scene) {
    const auto it = scenes_.find(&scene);
    return it == scenes_.end() ? nullptr : it->second.get();
}

void Win32Platform::ShowSceneMaximized(TForm1& scene) {
    if (SceneWindow* window = Find(scene)) {
        app_.Show(false);
        window->ShowMaximized();
        // In the show every other monitor is covered; a preview leaves the screens to its host.
        if (!window->IsPreview() && !covers_) {
            covers_ = std::make_unique<CoverWindows>(*window, app_.Handle(),
                                                     [this](const Exception& e) { ShowHandlerError(e); });
        }
    }
}

void Win32Platform::RemoveCovers(TForm1& scene) {
    if (covers_ && &covers_->Form() == &scene) covers_.reset();
}

void Win32Platform::SetSceneBounds(TForm1& scene, std::int32_t left, std::int32_t top, std::int32_t width,
                                   std::int32_t height) {
    if (SceneWindow* window = Find(scene)) window->SetBounds(left, top, width, height);
}

void Win32Platform::RunMessageLoop(TForm1& /*scene*/) { RunLoop(nullptr); }

void Win32Platform::HideSceneWindow(TForm1& scene) {
    RemoveCovers(scene);
    if (SceneWindow* window = Find(scene)) window->Hide();
    // With no form left on the screen the application window goes too.
    bool anyVisible = dialog_ != nullptr && dialog_->Handle() != nullptr && IsWindowVisible(dialog_->Handle());
    for (const auto& [form, window] : scenes_)
        anyVisible = anyVisible || (window->Handle() != nullptr && IsWindowVisible(window->Handle()));
    if (!anyVisible) app_.Hide();
}

void Win32Platform::DestroySceneWindow(TForm1& scene) {
    RemoveCovers(scene);
    if (SceneWindow* window = Find(scene)) {
        window->Destroy();
        scenes_.erase(&scene);
    }
}

void Win32Platform::ShowApplicationWindow() { app_.Show(true); }

void Win32Platform::RunLoop(SettingsDialog* dialog) {
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;  // the quit request, or a loop that cannot go on
        if (dialog != nullptr && dialog->PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        // A change of the monitors moves the pointer, and its news may come after the motion:
        // the monitors are looked at before each motion is handled.
        if (covers_ && msg.message == WM_MOUSEMOVE) covers_->Update();
        DispatchMessageW(&msg);
        if (covers_) covers_->AfterMessage(msg);
    }
}

HWND Win32Platform::MessageOwner() {
    for (const auto& [form, window] : scenes_) {
        const HWND hwnd = window->Handle();
        if (hwnd != nullptr && !window->IsPreview() && IsWindowVisible(hwnd)) return hwnd;
    }
    if (dialog_ != nullptr && dialog_->Handle() != nullptr && IsWindowVisible(dialog_->Handle()))
        return dialog_->Handle();
    return app_.Handle();
}

void Win32Platform::ShowHandlerError(const Exception& e) {
    ShowErrorMessage(MessageOwner(), HandlerErrorText(e), title_);
}

__attribute__((noinline)) void Win32Platform::ReportUncaughtError(const Exception& e) {
    // The code that let the error through: the entry's call of this report, relative to the
    // start of the program's image.
    const auto where = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
    char address[16];
    std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(where - base));
    ShowUncaughtErrorMessage(UncaughtErrorText(e, FileNameOf(exePath_), address));
}

}  // namespace zerpo::win32
