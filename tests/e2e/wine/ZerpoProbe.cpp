// A small Windows program for the end-to-end suite: it plays the screen-saver host's preview pane
// and reports what the saver's windows look like from inside the window system.
//
//   ZerpoProbe window CLASS            print the top-level window of CLASS: rect, styles, owner, text
//   ZerpoProbe preview SAVER HOLD_MS   make a window with a pane, start SAVER /p <pane>, wait for
//                                      the saver's child in the pane, keep it HOLD_MS, destroy the
//                                      pane and check that the saver's process ends with status 0
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
                "toolwindow=%d owned=%d text=%s\n",
                label, r.left, r.top, r.right, r.bottom, c.right, c.bottom, IsWindowVisible(hwnd) ? 1 : 0,
                (style & WS_POPUP) ? 1 : 0, (style & WS_CHILD) ? 1 : 0, (style & WS_MAXIMIZE) ? 1 : 0,
                (exStyle & WS_EX_TOPMOST) ? 1 : 0, (exStyle & WS_EX_TOOLWINDOW) ? 1 : 0,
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

int Preview(const wchar_t* saver, DWORD holdMs) {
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"window") return Window(argv[2]);
    if (argc == 4 && std::wstring(argv[1]) == L"preview")
        return Preview(argv[2], static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    std::printf("usage: ZerpoProbe window CLASS | preview SAVER HOLD_MS\n");
    return 2;
}
