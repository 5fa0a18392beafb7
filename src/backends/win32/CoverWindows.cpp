// Cover windows: top-most tool windows that never activate (WS_EX_NOACTIVATE, MA_NOACTIVATE), so
// the scene keeps the focus and every key; a key that still reaches a cover is handed to the
// scene. They are painted with one brush in the sky's colour and hold no frame buffer.
#include "CoverWindows.h"

#include <vector>

#include "WideText.h"

namespace zerpo::win32 {
namespace {

constexpr wchar_t kCoverClass[] = L"TForm1Cover";
constexpr wchar_t kWatchClass[] = L"TForm1Monitors";
// Not every system tells its windows of a monitor that came, went or moved (Wine changes its list
// without a WM_DISPLAYCHANGE): the list is looked at once a second as well, and often while a
// motion is held to see whether the monitors change after it.
constexpr UINT_PTR kLookTimerId = 1;
constexpr UINT kLookIntervalMs = 1000;
constexpr UINT kHoldLookIntervalMs = 50;

void RegisterClassFor(const wchar_t* name, WNDPROC proc) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(instance, name, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = nullptr;  // the scene's shape, set on every WM_SETCURSOR
    wc.hbrBackground = nullptr;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

ZERPO_CALLBACK BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<TRect>*>(data)->push_back(TRect{r.left, r.top, r.right, r.bottom});
    }
    return TRUE;
}

bool AnyButtonHeld() {
    return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 || GetKeyState(VK_MBUTTON) < 0;
}

COLORREF ColorRefOf(TColor c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

HWND WindowOf(CoverHandle cover) { return reinterpret_cast<HWND>(cover); }

}  // namespace

// Many covers share one object: the window keeps it from its creation parameter.
ZERPO_CALLBACK LRESULT CALLBACK CoverWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* covers = reinterpret_cast<CoverWindows*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (covers == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return covers->OnCoverMessage(hwnd, msg, wParam, lParam);
}

CoverWindows::CoverWindows(SceneWindow& scene, HWND owner, ErrorSink onError)
    : scene_(scene), owner_(owner), onError_(std::move(onError)), cursor_(scene.Form().Cursor),
      set_(*this, scene.Form(), [this](const std::function<void()>& call) {
          GuardedCall(onError_, call);
          scene_.AfterFormCall();
      }) {
    RegisterClassFor(kCoverClass, &CoverWindowProc);
    RegisterClassFor(kWatchClass, &ObjectWindowProc<CoverWindows>);
    // Unowned and never shown: display changes are sent to every top-level window of that kind.
    CreateWindowExW(WS_EX_TOOLWINDOW, kWatchClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (hwnd_ != nullptr) SetTimer(hwnd_, kLookTimerId, kLookIntervalMs, nullptr);
    Update();
}

CoverWindows::~CoverWindows() {
    scene_.Motions().ForgetHeld();  // a motion held over a cover would be handed to this object
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    // The covers go after this body, unpainted: nothing paints them without the brush.
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = nullptr;
}

LRESULT CoverWindows::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    switch (msg) {
    case WM_DISPLAYCHANGE:
        scene_.Motions().ScreensChanged(GetTickCount64());
        Update();
        return 0;
    case WM_TIMER:
        if (wParam != kLookTimerId) break;
        Update();
        scene_.Motions().Release(GetTickCount64());
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CoverWindows::OnCoverMessage(HWND cover, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
        Paint(cover);
        return 0;
    case WM_MOUSEMOVE:
        Moved(cover, lParam);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(Pointer());
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
        return SendMessageW(scene_.Handle(), msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
        return 0;  // presses on the sky do nothing
    case WM_CLOSE:
        return 0;  // the covers go with the show, not on request
    default:
        break;
    }
    return DefWindowProcW(cover, msg, wParam, lParam);
}

void CoverWindows::Moved(HWND cover, LPARAM lParam) {
    // Counted from where the window really is: the window manager may hold a cover elsewhere
    // than it was placed for a while, and the resting pointer must still be recognised.
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(cover, &p);
    const CoverHandle handle = reinterpret_cast<CoverHandle>(cover);
    const std::vector<CoverHandle> handles = set_.Handles();
    const std::vector<TRect> areas = set_.Areas();
    for (std::size_t i = 0; i < handles.size(); ++i) {
        if (handles[i] != handle) continue;
        // The system moves the pointer off a monitor that went: not the user.
        const TPoint at{p.x - areas[i].Left, p.y - areas[i].Top};
        const TShiftState shift = ShiftStateNow();
        set_.MovedOver(handle, at, shift, [this, handle, at, shift](TPoint screen) {
            // Handed on later the cover may be gone; the set then drops it.
            const auto deliver = [this, handle, at, shift] { set_.MovedOver(handle, at, shift, nullptr); };
            return scene_.Motions().Offer(screen, GetTickCount64(), deliver) == MotionFilter::Verdict::User;
        });
        return;
    }
}

void CoverWindows::Update() {
    std::vector<TRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    scene_.Motions().Monitors(monitors, GetTickCount64());
    // Where the system really put the scene, not where it was asked to be.
    RECT r{};
    GetWindowRect(scene_.Handle(), &r);
    set_.Update(monitors, TRect{r.left, r.top, r.right, r.bottom});
}

CoverHandle CoverWindows::Create(const TRect& area, TColor color) {
    UseColor(color);
    const HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass,
                                      Widen(Form().Caption).c_str(), WS_POPUP, area.Left, area.Top, area.Width(),
                                      area.Height(), owner_, nullptr, GetModuleHandleW(nullptr), this);
    if (hwnd == nullptr) return 0;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return reinterpret_cast<CoverHandle>(hwnd);
}

void CoverWindows::Place(CoverHandle cover, const TRect& area) {
    SetWindowPos(WindowOf(cover), HWND_TOPMOST, area.Left, area.Top, area.Width(), area.Height(), SWP_NOACTIVATE);
}

// Every cover is painted with the one brush; a new colour makes a new brush.
void CoverWindows::UseColor(TColor color) {
    if (brush_ != nullptr && color == brushColor_) return;
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = CreateSolidBrush(ColorRefOf(color));
    brushColor_ = color;
}

void CoverWindows::Fill(CoverHandle cover, TColor color) {
    UseColor(color);
    // Painted in the same round as the scene's own new frame.
    InvalidateRect(WindowOf(cover), nullptr, FALSE);
}

void CoverWindows::Destroy(CoverHandle cover) { DestroyWindow(WindowOf(cover)); }

std::optional<TPoint> CoverWindows::PointerPosition() {
    POINT p;
    if (!GetCursorPos(&p)) return std::nullopt;
    return TPoint{p.x, p.y};
}

HCURSOR CoverWindows::Pointer() const { return cursor_ == crNone ? nullptr : LoadCursorW(nullptr, IDC_ARROW); }

void CoverWindows::Paint(HWND cover) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(cover, &ps);
    if (brush_ != nullptr) FillRect(dc, &ps.rcPaint, brush_);
    EndPaint(cover, &ps);
}

void CoverWindows::AfterMessage(const MSG& msg) {
    if (msg.message == WM_MOUSEMOVE && !set_.IsCover(reinterpret_cast<CoverHandle>(msg.hwnd))) set_.MovedElsewhere();
    if (hwnd_ != nullptr && scene_.Motions().Holding() != lookingOften_) {
        lookingOften_ = !lookingOften_;
        SetTimer(hwnd_, kLookTimerId, lookingOften_ ? kHoldLookIntervalMs : kLookIntervalMs, nullptr);
    }
    set_.Present();
    if (Form().Cursor != cursor_) {
        cursor_ = Form().Cursor;
        // As over the scene: the new shape shows at once where no button holds the pointer.
        POINT p;
        if (GetCursorPos(&p) && set_.IsCover(reinterpret_cast<CoverHandle>(WindowFromPoint(p))) && !AnyButtonHeld()) {
            SetCursor(Pointer());
        }
    }
}

}  // namespace zerpo::win32
