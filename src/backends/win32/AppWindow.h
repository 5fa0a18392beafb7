// The application window: a hidden top-level window that owns every form and stands for the
// program on the taskbar; its text is the application title.
#pragma once
#include <windows.h>

#include <string>

#include "Win32Common.h"

namespace zerpo::win32 {

class AppWindow {
public:
    AppWindow() = default;
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Made on first use, 0 x 0 at the centre of the primary screen, hidden.
    HWND Handle();
    void SetTitle(const std::string& title);
    void AddToolWindowStyle();
    // Shown while a form is visible (0 x 0, so only its taskbar button can be seen); `activate` as
    // ShowWindow's SW_SHOW does.
    void Show(bool activate);
    void Hide();
    // The form that takes the activation when the taskbar button activates this window.
    void SetMainForm(HWND form) { mainForm_ = form; }

private:
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    HWND mainForm_ = nullptr;
    std::wstring title_;
};

}  // namespace zerpo::win32
