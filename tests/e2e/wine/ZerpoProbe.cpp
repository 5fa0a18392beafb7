// A small Windows program for the end-to-end suite: it plays the screen-saver host's preview pane
// and reports what the saver's windows look like from inside the window system.
//
//   ZerpoProbe window CLASS            print the top-level window of CLASS: rect, styles, owner, text
//   ZerpoProbe windows CLASS           the same for every top-level window of CLASS, one a line
//   ZerpoProbe monitors                print the monitors as the system lists them: rect, primary
//   ZerpoProbe message                 print the text of the top-level message box
//   ZerpoProbe icons FILE [HOLD_MS]    print the images of FILE's icon MAINICON as the system loads
//                                      them, and which it picks for each view; with HOLD_MS, show
//                                      them all that long
//   ZerpoProbe preview SAVER HOLD_MS [WxH ...]
//                                      make a window with a pane, start SAVER /p <pane>, wait for
//                                      the saver's child in the pane, give the pane each size in
//                                      turn until the child has it too, keep it HOLD_MS, destroy the
//                                      pane and check that the saver's process ends with status 0
//   ZerpoProbe clock                   print the UTC wall clock twice, a second apart
//   ZerpoProbe dash TOP TIMEOUT_MS     follow the dash fish across the screen from rows TOP on and
//                                      print a point to click it where no cloud covers it
#include <windows.h>

#include "ProbeIcons.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 1u, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

void PrintWindow(const char* label, HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    RECT c{};
    GetClientRect(hwnd, &c);
    wchar_t text[256] = L"";
    GetWindowTextW(hwnd, text, 256);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    std::printf("%s rect=%ld,%ld,%ld,%ld client=%ldx%ld visible=%d popup=%d child=%d maximized=%d topmost=%d "
                "toolwindow=%d noactivate=%d owned=%d text=%s\n",
                label, r.left, r.top, r.right, r.bottom, c.right, c.bottom, IsWindowVisible(hwnd) ? 1 : 0,
                (style & WS_POPUP) ? 1 : 0, (style & WS_CHILD) ? 1 : 0, (style & WS_MAXIMIZE) ? 1 : 0,
                (exStyle & WS_EX_TOPMOST) ? 1 : 0, (exStyle & WS_EX_TOOLWINDOW) ? 1 : 0,
                (exStyle & WS_EX_NOACTIVATE) ? 1 : 0,
                GetWindow(hwnd, GW_OWNER) != nullptr ? 1 : 0, Utf8(text).c_str());
    std::fflush(stdout);
}

int Window(const wchar_t* className) {
    const HWND hwnd = FindWindowW(className, nullptr);
    if (hwnd == nullptr) {
        std::printf("no window of class %s\n", Utf8(className).c_str());
        return 1;
    }
    PrintWindow(Utf8(className).c_str(), hwnd);
    return 0;
}

int Windows(const wchar_t* className) {
    HWND hwnd = nullptr;
    int count = 0;
    while ((hwnd = FindWindowExW(nullptr, hwnd, className, nullptr)) != nullptr) {
        PrintWindow(Utf8(className).c_str(), hwnd);
        ++count;
    }
    if (count == 0) std::printf("no window of class %s\n", Utf8(className).c_str());
    return count > 0 ? 0 : 1;
}

BOOL CALLBACK AppendStaticText(HWND child, LPARAM lParam) {
    wchar_t className[32] = L"";
    GetClassNameW(child, className, 32);
    wchar_t text[1024] = L"";
    if (lstrcmpiW(className, L"Static") == 0 && GetWindowTextW(child, text, 1024) > 0) {
        auto& out = *reinterpret_cast<std::string*>(lParam);
        for (const char c : Utf8(text)) {
            if (c == '\r') continue;
            out += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
    }
    return TRUE;
}

// The message of the box: its text control's words, line breaks written as \n.
int Message() {
    const HWND box = FindWindowW(L"#32770", nullptr);
    if (box == nullptr) {
        std::printf("no message box\n");
        return 1;
    }
    std::string text;
    EnumChildWindows(box, AppendStaticText, reinterpret_cast<LPARAM>(&text));
    std::printf("message %s\n", text.c_str());
    return 0;
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        std::printf("monitor rect=%ld,%ld,%ld,%ld primary=%d\n", r.left, r.top, r.right, r.bottom,
                    (info.dwFlags & MONITORINFOF_PRIMARY) ? 1 : 0);
    }
    return TRUE;
}

int Monitors() {
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
    std::fflush(stdout);
    return 0;
}

// Handles messages while waiting, as a host must: the saver's child sends to its parent.
void Pump(DWORD ms, HANDLE process = nullptr) {
    const DWORD end = GetTickCount() + ms;
    for (;;) {
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(end - now) <= 0) return;
        const DWORD count = process != nullptr ? 1 : 0;
        const DWORD r = MsgWaitForMultipleObjects(count, &process, FALSE, end - now, QS_ALLINPUT);
        if (process != nullptr && r == WAIT_OBJECT_0) return;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

int Preview(const wchar_t* saver, DWORD holdMs, const std::vector<SIZE>& sizes) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = L"ZerpoProbeHost";
    RegisterClassW(&wc);
    // As a host's dialog does, the windows leave their children's areas alone when they paint.
    const HWND host = CreateWindowExW(0, L"ZerpoProbeHost", L"Preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                      100, 100, 400, 300, nullptr, nullptr, instance, nullptr);
    const HWND pane = CreateWindowExW(0, L"ZerpoProbeHost", L"Pane", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                      152, 112, host, nullptr, instance, nullptr);
    if (host == nullptr || pane == nullptr) {
        std::printf("cannot make the host window\n");
        return 2;
    }
    Pump(200);

    std::wstring command = L"\"" + std::wstring(saver) + L"\" /p " +
                           std::to_wstring(static_cast<long long>(reinterpret_cast<std::intptr_t>(pane)));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::printf("cannot start the saver: error %lu\n", GetLastError());
        return 2;
    }
    std::printf("started %s\n", Utf8(command.c_str()).c_str());

    // The saver's window shows up in the pane.
    HWND scene = nullptr;
    for (int i = 0; i < 200 && scene == nullptr; ++i) {
        Pump(100, pi.hProcess);
        scene = FindWindowExW(pane, nullptr, L"TForm1", nullptr);
        DWORD code = 0;
        if (scene == nullptr && GetExitCodeProcess(pi.hProcess, &code) && code != STILL_ACTIVE) break;
    }
    if (scene == nullptr) {
        std::printf("no scene window in the pane\n");
        TerminateProcess(pi.hProcess, 3);
        return 1;
    }
    Pump(500, pi.hProcess);
    PrintWindow("pane", pane);
    PrintWindow("scene", scene);
    std::printf("READY\n");
    std::fflush(stdout);
    // As a host that lets the user resize its pane: the host grows with it.
    for (const SIZE& size : sizes) {
        SetWindowPos(host, nullptr, 0, 0, size.cx + 80, size.cy + 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(pane, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client{};
        for (int i = 0; i < 100 && IsWindow(scene); ++i) {
            GetClientRect(scene, &client);
            if (client.right == size.cx && client.bottom == size.cy) break;
            Pump(100, pi.hProcess);
        }
        const std::string label = std::to_string(size.cx) + "x" + std::to_string(size.cy);
        PrintWindow(("pane-" + label).c_str(), pane);
        PrintWindow(("scene-" + label).c_str(), scene);
    }
    Pump(holdMs, pi.hProcess);

    DWORD code = 0;
    if (GetExitCodeProcess(pi.hProcess, &code) && code != STILL_ACTIVE) {
        std::printf("the saver ended before the pane went: status %lu\n", code);
        return 1;
    }
    DestroyWindow(pane);
    std::printf("pane destroyed\n");
    std::fflush(stdout);
    Pump(20000, pi.hProcess);
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
        std::printf("the saver still runs after its pane was destroyed\n");
        TerminateProcess(pi.hProcess, 3);
        return 1;
    }
    GetExitCodeProcess(pi.hProcess, &code);
    std::printf("saver ended: status %lu\n", code);
    DestroyWindow(host);
    return code == 0 ? 0 : 1;
}

// The wall clock as the program sees it (GetSystemTime, UTC), read twice a second apart: under a
// frozen clock both readings are the same.
int Clock() {
    for (int i = 0; i < 2; ++i) {
        if (i > 0) Sleep(1000);
        SYSTEMTIME t;
        GetSystemTime(&t);
        std::printf("clock %04u-%02u-%02u %02u:%02u:%02u.%03u\n", t.wYear, t.wMonth, t.wDay, t.wHour,
                    t.wMinute, t.wSecond, t.wMilliseconds);
    }
    return 0;
}

// A copy of a band of screen rows, read back from the display as a user would see it.
class ScreenBand {
public:
    ScreenBand(int top, int height) : width_(GetSystemMetrics(SM_CXSCREEN)), top_(top), height_(height) {
        screen_ = GetDC(nullptr);
        memory_ = CreateCompatibleDC(screen_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(screen_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<const std::uint32_t*>(bits);
        old_ = SelectObject(memory_, bitmap_);
    }
    ~ScreenBand() {
        SelectObject(memory_, old_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
        ReleaseDC(nullptr, screen_);
    }
    bool Grab() {
        const bool ok = BitBlt(memory_, 0, 0, width_, height_, screen_, 0, top_, SRCCOPY) != 0;
        GdiFlush();
        return ok && bits_ != nullptr;
    }
    int Width() const { return width_; }
    int Top() const { return top_; }
    int Height() const { return height_; }
    // Screen coordinates.
    std::uint32_t At(int x, int y) const { return bits_[static_cast<std::size_t>(y - top_) * width_ + x]; }

private:
    int width_, top_, height_;
    HDC screen_ = nullptr, memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    const std::uint32_t* bits_ = nullptr;
};

int R(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xff); }
int G(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xff); }
int B(std::uint32_t p) { return static_cast<int>(p & 0xff); }

// The olive green of the dash fish's camouflage, which no other picture has.
bool Camouflage(std::uint32_t p) {
    const int r = R(p), g = G(p), b = B(p);
    return g >= 60 && g <= 120 && r >= g - 36 && r <= g - 5 && b <= g - 36;
}

// The white and pale grey of the clouds (and of a few other picture parts).
bool Cloudy(std::uint32_t p) {
    const int lo = std::min({R(p), G(p), B(p)}), hi = std::max({R(p), G(p), B(p)});
    return lo >= 150 && hi - lo <= 48;
}

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
    bool Holds(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    bool Inside(const Box& o) const {
        return o.left <= left && right <= o.right && o.top <= top && bottom <= o.bottom;
    }
};

// Bounding boxes of the 8-connected cloudy regions of the band.
std::vector<Box> CloudyRegions(const ScreenBand& band) {
    const int w = band.Width(), h = band.Height();
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    std::vector<Box> regions;
    std::vector<std::pair<int, int>> stack;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            const std::size_t i0 = static_cast<std::size_t>(y0) * w + x0;
            if (seen[i0] || !Cloudy(band.At(x0, band.Top() + y0))) continue;
            seen[i0] = 1;
            Box box{x0, y0, x0 + 1, y0 + 1};
            stack.assign(1, {x0, y0});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                          std::max(box.bottom, y + 1)};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t i = static_cast<std::size_t>(ny) * w + nx;
                        if (seen[i] || !Cloudy(band.At(nx, band.Top() + ny))) continue;
                        seen[i] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            box.top += band.Top();
            box.bottom += band.Top();
            regions.push_back(box);
        }
    }
    return regions;
}

// Follows the dash fish (79 x 49) crossing the rows from TOP and prints where it is seen
// ("seen LEFT TOP" for each new place, TOP "-" while the fish is partly out of view) and, once
// it is wholly in view, a point near its head where no cloud lies ("click X Y"), so that a click
// there a moment later lands on the fish: every cloud is stacked above it and takes the presses
// over its whole box. "none" if the fish passed without such a point, "timeout" if it never came.
int Dash(int top, DWORD timeoutMs) {
    constexpr int kWidth = 79, kHeight = 49, kStep = 15;
    // Where the camouflage lies inside the picture.
    constexpr int kCamoLeft = 15, kCamoRight = 76, kCamoTop = 1;
    // Clouds reach at most 113 px above and below the fish's rows.
    const int bandTop = std::max(0, top - 120);
    const int bandBottom = std::min(GetSystemMetrics(SM_CYSCREEN), top + kHeight + 120);
    ScreenBand band(bandTop, bandBottom - bandTop);
    const DWORD start = GetTickCount();
    int lastLeft = INT_MIN;
    bool wasSeen = false;
    while (GetTickCount() - start < timeoutMs) {
        if (!band.Grab()) {
            std::printf("cannot read the screen\n");
            return 2;
        }
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, count = 0;
        for (int y = top; y < top + kHeight && y < bandBottom; ++y) {
            for (int x = 0; x < band.Width(); ++x) {
                if (!Camouflage(band.At(x, y))) continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                ++count;
            }
        }
        if (count < 20) {
            if (wasSeen) {
                std::printf("none\n");
                return 1;
            }
            Sleep(2);
            continue;
        }
        wasSeen = true;
        const int left = minX > 0 ? minX - kCamoLeft : maxX - kCamoRight;
        // Its top shows only while the whole fish is in view.
        const bool whole = minX > 0 && maxX < band.Width() - 1;
        if (left != lastLeft) {
            if (whole) {
                std::printf("seen %d %d\n", left, minY - kCamoTop);
            } else {
                std::printf("seen %d -\n", left);
            }
            std::fflush(stdout);
            lastLeft = left;
        }
        if (whole && left >= 0 && left + kWidth + 6 * kStep < band.Width()) {
            const Box fish{left - 2, minY - kCamoTop - 2, left + kWidth + 2, minY - kCamoTop + kHeight + 2};
            // Near its head: the fish still holds the point after up to five more steps.
            const int x = left + kWidth - 3, y = minY - kCamoTop + kHeight / 2;
            bool clear = true;
            for (const Box& r : CloudyRegions(band)) {
                if (r.Inside(fish)) continue;  // the fish's own white arrows
                // A cloud's box reaches a few pixels past what it shows, and clouds drift right.
                const Box reach{r.left - 12, r.top - 12, r.right + 40, r.bottom + 12};
                if (reach.Holds(x, y)) clear = false;
            }
            if (clear) {
                std::printf("click %d %d\n", x, y);
                std::fflush(stdout);
                return 0;
            }
        }
        Sleep(2);
    }
    std::printf("timeout\n");
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"window") return Window(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"windows") return Windows(argv[2]);
    if (argc == 2 && std::wstring(argv[1]) == L"monitors") return Monitors();
    if (argc >= 4 && std::wstring(argv[1]) == L"preview") {
        std::vector<SIZE> sizes;
        for (int i = 4; i < argc; ++i) {
            wchar_t* end = nullptr;
            const long w = std::wcstol(argv[i], &end, 10);
            sizes.push_back(SIZE{w, *end == L'x' ? std::wcstol(end + 1, nullptr, 10) : w});
        }
        return Preview(argv[2], static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)), sizes);
    }
    if (argc == 2 && std::wstring(argv[1]) == L"message") return Message();
    if ((argc == 3 || argc == 4) && std::wstring(argv[1]) == L"icons")
        return Icons(argv[2], argc == 4 ? static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)) : 0);
    if (argc == 2 && std::wstring(argv[1]) == L"clock") return Clock();
    if (argc == 4 && std::wstring(argv[1]) == L"dash")
        return Dash(static_cast<int>(std::wcstol(argv[2], nullptr, 10)),
                    static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    std::printf("usage: ZerpoProbe window CLASS | windows CLASS | message | monitors | icons FILE [HOLD_MS] | "
                "preview SAVER HOLD_MS [WxH ...] | clock | dash TOP TIMEOUT_MS\n");
    return 2;
}
