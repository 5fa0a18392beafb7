// The settings dialog: sizes at 96 dots per inch scaled by the screen's, the label sized to its
// text, the button focused whenever the dialog is active; Enter and Space press it, Escape does
// nothing, and the close box closes the dialog as the button does.
#include "SettingsDialog.h"

#include "SystemError.h"
#include "WideText.h"

namespace zerpo::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TForm2";
constexpr int kButtonId = IDOK;

int ScreenDpi() {
    const HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

SettingsDialog::~SettingsDialog() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    if (font_ != nullptr) DeleteObject(font_);
}

void SettingsDialog::Create(HWND owner) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    if (!GetClassInfoExW(instance, kClassName, &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &ObjectWindowProc<SettingsDialog>;
        wc.hInstance = instance;
        wc.hIcon = LoadIconW(instance, L"MAINICON");  // for the task switcher; a dialog frame draws none
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = kClassName;
        RegisterClassExW(&wc);
    }

    const int dpi = ScreenDpi();
    auto scaled = [dpi](int v) { return MulDiv(v, dpi, 96); };
    font_ = CreateFontW(-scaled(form_->FontPixelHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        Widen(form_->FontName).c_str());

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    RECT outer{0, 0, scaled(form_->ClientWidth), scaled(form_->ClientHeight)};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    const int outerWidth = outer.right - outer.left, outerHeight = outer.bottom - outer.top;
    const TPoint place = DesktopCenterPlacement(GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                                GetSystemMetrics(SM_CYVIRTUALSCREEN), outerWidth, outerHeight);
    hwnd_ = CreateWindowExW(exStyle, kClassName, Widen(form_->Caption).c_str(), style, place.X, place.Y, outerWidth,
                            outerHeight, owner, nullptr, instance, this);
    if (hwnd_ == nullptr) RaiseOSError(GetLastError());
    // The system menu of a fixed dialog frame: no size, minimize or maximize.
    const HMENU menu = GetSystemMenu(hwnd_, FALSE);
    if (menu != nullptr) {
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    }

    // The label takes the size of its text in the dialog's font.
    const std::wstring labelText = Widen(form_->Label1.Caption);
    SIZE extent{scaled(form_->Label1.Width), scaled(form_->Label1.Height)};
    if (const HDC dc = GetDC(hwnd_)) {
        const HGDIOBJ old = SelectObject(dc, font_);
        GetTextExtentPoint32W(dc, labelText.c_str(), static_cast<int>(labelText.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
    }
    label_ = CreateWindowExW(0, L"STATIC", labelText.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                             scaled(form_->Label1.Left), scaled(form_->Label1.Top), extent.cx, extent.cy, hwnd_,
                             nullptr, instance, nullptr);
    button_ = CreateWindowExW(0, L"BUTTON", Widen(form_->Button1.Caption).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, scaled(form_->Button1.Left),
                              scaled(form_->Button1.Top), scaled(form_->Button1.Width),
                              scaled(form_->Button1.Height), hwnd_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), instance, nullptr);
    SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void SettingsDialog::Show() {
    if (hwnd_ == nullptr) return;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetFocus(button_);
    UpdateWindow(hwnd_);
}

bool SettingsDialog::PreTranslate(MSG& msg) {
    if (hwnd_ == nullptr) return false;
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

LRESULT SettingsDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    if (LRESULT result = 0; AnswerSessionEnd(msg, wParam, result)) return result;
    switch (msg) {
    case WM_COMMAND:
        // Only the button's own click (or Enter on it) counts; IDCANCEL from Escape is ignored.
        if (LOWORD(wParam) == kButtonId && (HIWORD(wParam) == BN_CLICKED) && form_ != nullptr) {
            GuardedCall(onError_, [&] { form_->Button1Click(form_); });
            AfterFormCall();
        }
        return 0;
    case WM_CLOSE:  // the close box, the system menu and Alt+F4
        if (form_ != nullptr) {
            GuardedCall(onError_, [&] { form_->Close(); });
            AfterFormCall();
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && button_ != nullptr) SetFocus(button_);
        return 0;
    case WM_SETFOCUS:
        if (button_ != nullptr) SetFocus(button_);
        return 0;
    case WM_CTLCOLORSTATIC:
        // The label paints its background in the dialog's colour.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_NCDESTROY:
        label_ = button_ = nullptr;  // gone with the dialog
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void SettingsDialog::AfterFormCall() {
    if (form_ != nullptr && form_->CloseRequested() && !quitPosted_) {
        quitPosted_ = true;
        PostQuitMessage(0);
    }
}

}  // namespace zerpo::win32
