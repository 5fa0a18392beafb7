// The scene window's message handling: input and timers go to the scene one message at a time,
// each call guarded, and the scene composes the rectangles it changed straight into a DIB section
// that is blitted; the window system never erases the background.
#include "SceneWindow.h"

#include <algorithm>
#include <map>

#include "SystemError.h"
#include "WideText.h"
#include "WindowDpi.h"
#include "forms/StartTrace.h"

namespace zerpo::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TForm1";
// The form's index-th timer is the window's message timer index + 1.
constexpr UINT_PTR TimerId(std::size_t index) { return index + 1; }
// Often enough that the scene keeps up with a pane the host resizes.
constexpr UINT kPaneWatchMs = 100;
// Sent to a child (the preview) when its pane's scale changed; newer than the SDK headers we target.
constexpr UINT kDpiChangedAfterParent = 0x02E3;

void RegisterSceneClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(instance, kClassName, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.style = 0;  // no CS_DBLCLKS: the scene tells double presses apart itself
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, L"MAINICON");
    wc.hCursor = nullptr;  // the shape is set on every WM_SETCURSOR
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
}

std::int32_t XOf(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
std::int32_t YOf(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// The scene window of each pane watch, by the watch's timer id.
std::map<UINT_PTR, SceneWindow*>& PaneWatches() {
    static std::map<UINT_PTR, SceneWindow*> watches;
    return watches;
}

bool AnyButtonHeld() {
    return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 || GetKeyState(VK_MBUTTON) < 0;
}

}  // namespace

SceneWindow::~SceneWindow() {
    StopWatchingPane();
    Destroy();
    ReleaseBuffer();
}

void SceneWindow::Create(HWND owner, std::int32_t previewParent) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterSceneClass(instance, &ObjectWindowProc<SceneWindow>);
    child_ = previewParent != 0;
    const DWORD style = (child_ ? WS_CHILD : WS_POPUP) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    const HWND parent = child_ ? HandleFromInt32(previewParent) : owner;
    form_.Router().SetDoubleClick(GetDoubleClickTime(), GetSystemMetrics(SM_CXDOUBLECLK),
                                  GetSystemMetrics(SM_CYDOUBLECLK));
    SetLastError(0);
    const HWND hwnd = CreateWindowExW(0, kClassName, Widen(form_.Caption).c_str(), style, 0, 0,
                                      form_.DeviceWidth(), form_.DeviceHeight(), parent, nullptr, instance, this);
    if (hwnd == nullptr) {
        const DWORD code = GetLastError();
        RaiseOSError(code != 0 ? code : ERROR_INVALID_WINDOW_HANDLE);
    }
    if (!child_) SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (child_) {
        pane_ = parent;
        // The entry places the scene by the pane's outer size; the watch follows later changes.
        RECT client{};
        GetClientRect(pane_, &client);
        paneSize_ = SIZE{client.right, client.bottom};
        paneWatch_ = SetTimer(nullptr, 0, kPaneWatchMs, &SceneWindow::WatchPane);
        if (paneWatch_ != 0) PaneWatches()[paneWatch_] = this;
        hostWatch_.Start(pane_);
    }
    // Before the creation sequence: the scene's logic runs in logical pixels from the start.
    FollowDpi();
}

void SceneWindow::FollowDpi() {
    GuardedCall(onError_, [&] { form_.SetScale(static_cast<double>(WindowDpi(hwnd_)) / kDefaultDpi); });
    AfterFormCall();
}

void SceneWindow::ShowMaximized() {
    if (hwnd_ == nullptr) return;
    AfterFormCall();  // the creation sequence ran since the window was made
    ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
    Present();  // frames are composed only once the window shows
    if (!child_) {
        SetForegroundWindow(hwnd_);
        SetFocus(hwnd_);
    }
    UpdateWindow(hwnd_);
}

void SceneWindow::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    if (hwnd_ == nullptr) return;
    SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SceneWindow::Hide() {
    if (hwnd_ != nullptr) ShowWindow(hwnd_, SW_HIDE);
}

void SceneWindow::Destroy() {
    if (hwnd_ == nullptr) return;
    destroying_ = true;
    DestroyWindow(hwnd_);
}

namespace {

// The button a press or release message is about.
TMouseButton ButtonOf(UINT msg) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return TMouseButton::mbLeft;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return TMouseButton::mbRight;
    default: return TMouseButton::mbMiddle;
    }
}

}  // namespace

LRESULT SceneWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    if (LRESULT result = 0; AnswerSessionEnd(msg, wParam, result)) return result;
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;  // every pixel comes from the back buffer
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
            GuardedCall(onError_, [&] { form_.SetDeviceSize(LOWORD(lParam), HIWORD(lParam)); });
            AfterFormCall();
        }
        return 0;
    case WM_DPICHANGED: {
        // The show's monitor has a new scale: the scene follows, then takes the size offered.
        FollowDpi();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        if (!child_ && suggested != nullptr)
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case kDpiChangedAfterParent:
        FollowDpi();
        return 0;
    case WM_GETMINMAXINFO:
        if (!child_) {
            // Maximized means the whole primary screen, the taskbar included.
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMaxPosition = POINT{0, 0};
            info->ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            return 0;
        }
        break;
    case WM_TIMER: {
        const std::vector<TTimer*>& timers = form_.Timers();
        if (wParam == 0 || wParam > timers.size()) break;
        TTimer& timer = *timers[wParam - 1];
        if (timer.OnTimer) GuardedCall(onError_, [&] { timer.OnTimer(&timer); });
        AfterFormCall();
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        GuardedCall(onError_, [&] { form_.DispatchKeyDown(static_cast<std::uint16_t>(wParam), ShiftStateNow()); });
        AfterFormCall();
        // The show keeps Alt and F10 from opening a menu; a preview leaves them to its host.
        if (msg == WM_SYSKEYDOWN && child_) break;
        return 0;
    case WM_SYSCHAR:
        if (child_) break;
        return 0;
    case WM_MOUSEMOVE: {
        // The system moves the pointer off a monitor that went: not the user.
        POINT at{XOf(lParam), YOf(lParam)};
        ClientToScreen(hwnd, &at);
        const TPoint screen{static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)};
        const std::int32_t x = XOf(lParam), y = YOf(lParam);
        const TShiftState shift = ShiftStateNow();
        const auto deliver = [this, x, y, shift] {
            GuardedCall(onError_, [&] { form_.DispatchMouseMove(x, y, shift); });
            AfterFormCall();
        };
        if (motions_.Offer(screen, GetTickCount64(), deliver) == MotionFilter::Verdict::User) deliver();
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const TMouseButton button = ButtonOf(msg);
        if (button == TMouseButton::mbLeft) SetCapture(hwnd);
        const auto time = static_cast<std::uint32_t>(GetMessageTime());
        GuardedCall(onError_,
                [&] { form_.DispatchMouseDown(button, XOf(lParam), YOf(lParam), ShiftStateNow(), time); });
        AfterFormCall();
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const TMouseButton button = ButtonOf(msg);
        GuardedCall(onError_, [&] { form_.DispatchMouseUp(button, XOf(lParam), YOf(lParam), ShiftStateNow()); });
        if (button == TMouseButton::mbLeft && GetCapture() == hwnd) ReleaseCapture();
        AfterFormCall();
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(cursor_ == crNone ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_CLOSE:  // any close request to the scene closes it as its own rules do
        GuardedCall(onError_, [&] { form_.Close(); });
        AfterFormCall();
        return 0;
    case WM_DESTROY:
        StopWatchingPane();
        KillTimers();
        // Destroyed from outside (the host took its preview pane away): the run is over.
        if (!destroying_ && !quitPosted_) {
            quitPosted_ = true;
            PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

ZERPO_CALLBACK void CALLBACK SceneWindow::WatchPane(HWND, UINT, UINT_PTR id, DWORD) {
    const auto it = PaneWatches().find(id);
    if (it == PaneWatches().end()) return;
    SceneWindow& self = *it->second;
    if (IsWindow(self.pane_)) {
        self.FollowPane();
        return;
    }
    // The pane is gone and no destroy message came: the run ends as when the host destroys it.
    self.StopWatchingPane();
    self.KillTimers();
    if (!self.quitPosted_) {
        self.quitPosted_ = true;
        PostQuitMessage(0);
    }
}

void SceneWindow::FollowPane() {
    RECT client{};
    if (hwnd_ == nullptr || !GetClientRect(pane_, &client)) return;
    if (client.right == paneSize_.cx && client.bottom == paneSize_.cy) return;
    paneSize_ = SIZE{client.right, client.bottom};
    // The window's new size reaches the scene as WM_SIZE, as a show's does on a monitor change.
    SetWindowPos(hwnd_, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SceneWindow::StopWatchingPane() {
    hostWatch_.Stop();
    if (paneWatch_ == 0) return;
    KillTimer(nullptr, paneWatch_);
    PaneWatches().erase(paneWatch_);
    paneWatch_ = 0;
}

void SceneWindow::AfterFormCall() {
    if (hwnd_ == nullptr) return;
    if (form_.CloseRequested() && !quitPosted_) {
        quitPosted_ = true;
        PostQuitMessage(0);
    }
    GuardedCall(onError_, [&] { SyncTimers(); });
    SyncCursor();
    Present();
}

void SceneWindow::SyncTimers() {
    const std::vector<TTimer*>& timers = form_.Timers();
    timers_.resize(timers.size());
    for (std::size_t i = 0; i < timers.size(); ++i) {
        const TTimer& timer = *timers[i];
        MessageTimer& seen = timers_[i];
        const bool wanted = timer.Enabled && timer.Interval > 0;
        if (wanted == seen.running && timer.Generation == seen.generation && timer.Interval == seen.interval) continue;
        seen.generation = timer.Generation;
        seen.interval = timer.Interval;
        if (!wanted) {
            if (seen.running) KillTimer(hwnd_, TimerId(i));
            seen.running = false;
            continue;
        }
        // Setting the timer again restarts its count.
        if (SetTimer(hwnd_, TimerId(i), RunInterval(timer.Interval, minuteMs_), nullptr) == 0) {
            seen.running = false;
            throw EOSError("タイマーを取得できません");
        }
        seen.running = true;
    }
}

void SceneWindow::KillTimers() {
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].running && hwnd_ != nullptr) KillTimer(hwnd_, TimerId(i));
        timers_[i].running = false;
    }
}

void SceneWindow::SyncCursor() {
    if (form_.Cursor == cursor_) return;
    cursor_ = form_.Cursor;
    // The new shape shows at once only where the scene itself would take the pointer: over the
    // window, outside every enabled sprite, with no button held.
    POINT p;
    if (!GetCursorPos(&p) || WindowFromPoint(p) != hwnd_ || AnyButtonHeld()) return;
    ScreenToClient(hwnd_, &p);
    if (form_.Router().Move(p.x, p.y) != nullptr) return;
    SetCursor(cursor_ == crNone ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
}

void SceneWindow::Present() {
    // Nothing is seen before the window shows, and a full-screen frame costs its buffer's size:
    // what changes meanwhile stays marked for the first frame. (Its own style bit: a preview's
    // pane may be hidden while the scene is shown in it.)
    if ((GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) == 0) return;
    const std::int32_t width = form_.DeviceWidth(), height = form_.DeviceHeight();
    bool whole = false;
    if (width != bufferWidth_ || height != bufferHeight_ || bits_ == nullptr) {
        ReleaseBuffer();
        if (width <= 0 || height <= 0) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down, as frames are composed
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ == nullptr) return;
        memoryDC_ = CreateCompatibleDC(nullptr);
        previousBitmap_ = SelectObject(memoryDC_, bitmap_);
        bits_ = static_cast<std::uint32_t*>(bits);
        bufferWidth_ = width;
        bufferHeight_ = height;
        whole = true;
    }
    // The scene is composed straight into the DIB section the window is painted from.
    GdiFlush();
    std::vector<TRect> rects;
    const FrameBuffer target{bits_, width, height, static_cast<std::size_t>(width)};
    if (whole && PixelOf(form_.Color(), PixelLayout::Xrgb) == 0) {
        // The new buffer already holds the sky everywhere the sprites are not.
        GuardedCall(onError_, [&] { spriteBoxes_ = form_.ComposeSpritesOnly(target); });
        fillBeforeCopy_ = true;
        InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    GuardedCall(onError_, [&] { rects = form_.ComposeFrame(target, whole); });
    if (whole) {
        fillBeforeCopy_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    // Before that paint, what changed since is copied as well.
    if (fillBeforeCopy_) spriteBoxes_.insert(spriteBoxes_.end(), rects.begin(), rects.end());
    for (const TRect& requested : rects) {
        const TRect r = requested.Intersection(TRect{0, 0, width, height});
        if (r.Empty()) continue;
        const RECT dirty{r.Left, r.Top, r.Right, r.Bottom};
        InvalidateRect(hwnd_, &dirty, FALSE);
    }
}

void SceneWindow::Paint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd_, &ps);
    if (memoryDC_ != nullptr) {
        const RECT& r = ps.rcPaint;
        if (fillBeforeCopy_) {
            // A fill is drawn by the display itself; copying a screen of black pixels is not.
            fillBeforeCopy_ = false;
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            const TRect painted{r.left, r.top, r.right, r.bottom};
            for (const TRect& box : spriteBoxes_) {
                const TRect c = box.Intersection(painted);
                if (!c.Empty()) BitBlt(dc, c.Left, c.Top, c.Width(), c.Height(), memoryDC_, c.Left, c.Top, SRCCOPY);
            }
        } else {
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDC_, r.left, r.top, SRCCOPY);
        }
        TraceFirstFrame();
    }
    EndPaint(hwnd_, &ps);
}

void SceneWindow::ReleaseBuffer() {
    if (memoryDC_ != nullptr) {
        SelectObject(memoryDC_, previousBitmap_);
        DeleteDC(memoryDC_);
        memoryDC_ = nullptr;
    }
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }
    bits_ = nullptr;
    bufferWidth_ = bufferHeight_ = 0;
}

}  // namespace zerpo::win32
