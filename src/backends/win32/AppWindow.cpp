// The hidden application window and its few duties: the title, the taskbar presence, passing the
// activation on to the main form, and ending the loop on a close request or the end of the session.
#include "AppWindow.h"

#include "Win32Common.h"
#include "WideText.h"

namespace zerpo::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TApplication";
constexpr UINT kActivateMainForm = WM_APP + 1;

}  // namespace

AppWindow::~AppWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

HWND AppWindow::Handle() {
    if (hwnd_ != nullptr) return hwnd_;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ObjectWindowProc<AppWindow>;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, L"MAINICON");
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    hwnd_ = CreateWindowExW(0, kClassName, title_.c_str(),
                            WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0, nullptr,
                            nullptr, instance, this);
    return hwnd_;
}

void AppWindow::SetTitle(const std::string& title) {
    title_ = Widen(title);
    if (hwnd_ != nullptr) SetWindowTextW(hwnd_, title_.c_str());
}

void AppWindow::AddToolWindowStyle() {
    const HWND hwnd = Handle();
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
}

void AppWindow::Show(bool activate) {
    const HWND hwnd = Handle();
    if (activate)
        ShowWindow(hwnd, SW_SHOW);
    else if (!IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
}

void AppWindow::Hide() {
    if (hwnd_ != nullptr && IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_HIDE);
}

LRESULT AppWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; AnswerSessionEnd(msg, wParam, result)) return result;
    switch (msg) {
    case WM_CLOSE:  // a close request to the application ends the loop
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE:
        // The window is 0 x 0: whatever activates it (its taskbar button) means the main form.
        if (LOWORD(wParam) != WA_INACTIVE && mainForm_ != nullptr) PostMessageW(hwnd_, kActivateMainForm, 0, 0);
        break;
    case kActivateMainForm:
        if (mainForm_ != nullptr && IsWindow(mainForm_) && IsWindowVisible(mainForm_) && IsWindowEnabled(mainForm_) &&
            GetActiveWindow() == hwnd_)
            SetActiveWindow(mainForm_);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace zerpo::win32
