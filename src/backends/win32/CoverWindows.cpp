// Cover windows: top-most tool windows that never activate (WS_EX_NOACTIVATE, MA_NOACTIVATE), so
// the scene keeps the focus and every key; a key that still reaches a cover is handed to the
// scene. They are painted with one brush in the scene's colour and hold no frame buffer.
#include "CoverWindows.h"

#include "WideText.h"
#include "forms/MonitorCovers.h"

namespace zerpo::win32 {
namespace {

constexpr wchar_t kCoverClass[] = L"TForm1Cover";
constexpr wchar_t kWatchClass[] = L"TForm1Monitors";
// Not every system tells its windows of a monitor that came, went or moved (Wine changes its list
// without a WM_DISPLAYCHANGE): the list is looked at once a second as well.
constexpr UINT_PTR kLookTimerId = 1;
constexpr UINT kLookIntervalMs = 1000;

template <class T>
void RegisterClassFor(const wchar_t* name) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(instance, name, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ObjectWindowProc<T>;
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

}  // namespace

CoverWindow::~CoverWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

bool CoverWindow::Create(HWND owner, const TRect& area) {
    area_ = area;
    const HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass,
                                      Widen(covers_.Form().Caption).c_str(), WS_POPUP, area.Left, area.Top,
                                      area.Width(), area.Height(), owner, nullptr, GetModuleHandleW(nullptr), this);
    if (hwnd == nullptr) return false;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return true;
}

void CoverWindow::Place(const TRect& area) {
    area_ = area;
    SetWindowPos(hwnd_, HWND_TOPMOST, area.Left, area.Top, area.Width(), area.Height(), SWP_NOACTIVATE);
}

LRESULT CoverWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    switch (msg) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
        covers_.Paint(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        covers_.Moved(hwnd, lParam);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(covers_.Pointer());
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
        return SendMessageW(covers_.scene_.Handle(), msg, wParam, lParam);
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
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

CoverWindows::CoverWindows(SceneWindow& scene, HWND owner, ErrorSink onError)
    : scene_(scene), owner_(owner), onError_(std::move(onError)), color_(scene.Form().Color()),
      brush_(CreateSolidBrush(ColorRefOf(color_))), cursor_(scene.Form().Cursor) {
    RegisterClassFor<CoverWindow>(kCoverClass);
    RegisterClassFor<CoverWindows>(kWatchClass);
    // Unowned and never shown: display changes are sent to every top-level window of that kind.
    CreateWindowExW(WS_EX_TOOLWINDOW, kWatchClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (hwnd_ != nullptr) SetTimer(hwnd_, kLookTimerId, kLookIntervalMs, nullptr);
    Update();
}

CoverWindows::~CoverWindows() {
    covers_.clear();
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    if (brush_ != nullptr) DeleteObject(brush_);
}

LRESULT CoverWindows::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    switch (msg) {
    case WM_DISPLAYCHANGE:
        Update();
        return 0;
    case WM_TIMER:
        if (wParam != kLookTimerId) break;
        Update();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void CoverWindows::Update() {
    std::vector<TRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    RECT r{};
    GetWindowRect(scene_.Handle(), &r);
    const std::vector<TRect> wanted = CoverAreas(monitors, TRect{r.left, r.top, r.right, r.bottom});
    std::vector<TRect> current;
    for (const auto& c : covers_) current.push_back(c->Area());
    const std::vector<int> assigned = AssignCovers(current, wanted);

    std::vector<std::unique_ptr<CoverWindow>> next;
    bool appeared = false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (assigned[i] >= 0) {
            std::unique_ptr<CoverWindow> c = std::move(covers_[static_cast<std::size_t>(assigned[i])]);
            if (!(c->Area() == wanted[i])) {
                c->Place(wanted[i]);
                appeared = true;
            }
            next.push_back(std::move(c));
        } else {
            auto c = std::make_unique<CoverWindow>(*this);
            // A monitor left uncovered is no reason to end the show.
            if (c->Create(owner_, wanted[i])) {
                next.push_back(std::move(c));
                appeared = true;
            }
        }
    }
    covers_ = std::move(next);  // the covers not taken are destroyed
    if (!appeared) return;
    POINT p;
    if (GetCursorPos(&p)) resting_ = p;
}

bool CoverWindows::IsCover(HWND hwnd) const {
    for (const auto& c : covers_) {
        if (c->Handle() == hwnd) return true;
    }
    return false;
}

HCURSOR CoverWindows::Pointer() const { return cursor_ == crNone ? nullptr : LoadCursorW(nullptr, IDC_ARROW); }

void CoverWindows::Paint(HWND cover) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(cover, &ps);
    FillRect(dc, &ps.rcPaint, brush_);
    EndPaint(cover, &ps);
}

void CoverWindows::Moved(HWND cover, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(cover, &p);
    if (resting_ && resting_->x == p.x && resting_->y == p.y) return;
    resting_.reset();
    // The open sky around the scene, in the scene's client coordinates.
    ScreenToClient(scene_.Handle(), &p);
    GuardedCall(onError_, [&] { Form().DispatchSkyMouseMove(p.x, p.y, ShiftStateNow()); });
    scene_.AfterFormCall();
}

void CoverWindows::AfterMessage(const MSG& msg) {
    if (msg.message == WM_MOUSEMOVE && !IsCover(msg.hwnd)) resting_.reset();
    const TColor color = Form().Color();
    if (color != color_) {
        color_ = color;
        if (brush_ != nullptr) DeleteObject(brush_);
        brush_ = CreateSolidBrush(ColorRefOf(color));
        // Painted in the same round as the scene's own new frame.
        for (const auto& c : covers_) InvalidateRect(c->Handle(), nullptr, FALSE);
    }
    if (Form().Cursor != cursor_) {
        cursor_ = Form().Cursor;
        // As over the scene: the new shape shows at once where no button holds the pointer.
        POINT p;
        if (GetCursorPos(&p) && IsCover(WindowFromPoint(p)) && !AnyButtonHeld()) SetCursor(Pointer());
    }
}

}  // namespace zerpo::win32
