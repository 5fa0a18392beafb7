/* A preview host unlike the probe, for the end-to-end suite: a dialog-like window holding a plain
 * STATIC pane of 152x112, as the system's screen-saver settings make it, that starts the saver with
 * /p <pane> and leaves all painting of the pane to the system and the saver.
 *   PaneHost SAVER CLIP HOLD_MS [WxH...]
 * CLIP 1 gives the window WS_CLIPCHILDREN. It reports "pane X Y W H" (the pane's screen rectangle)
 * and READY once the saver's window is in the pane, resizes the pane to each size after HOLD_MS
 * (reporting "resized WxH" once the saver's window took it, HOLD_MS later), then ends without
 * destroying anything, as a host that exits does. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static void Pump(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    for (;;) {
        DWORD now = GetTickCount();
        MSG msg;
        if ((LONG)(end - now) <= 0) return;
        MsgWaitForMultipleObjects(0, NULL, FALSE, end - now, QS_ALLINPUT);
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

static void Report(HWND pane) {
    RECT r;
    GetWindowRect(pane, &r);
    printf("pane %ld %ld %ld %ld handle %lld\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
           (long long)(INT_PTR)pane);
    fflush(stdout);
}

int wmain(int argc, wchar_t** argv) {
    HWND window, pane, scene = NULL;
    wchar_t command[1024];
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    DWORD hold;
    int i, n;
    if (argc < 4) {
        printf("usage: PaneHost SAVER CLIP HOLD_MS [WxH...]\n");
        return 2;
    }
    hold = (DWORD)wcstoul(argv[3], NULL, 10);
    window = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Screen Saver Settings",
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE |
                                 (wcscmp(argv[2], L"1") == 0 ? WS_CLIPCHILDREN : 0),
                             60, 60, 420, 360, NULL, NULL, GetModuleHandleW(NULL), NULL);
    pane = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 40, 40, 152, 112, window, NULL,
                           GetModuleHandleW(NULL), NULL);
    if (window == NULL || pane == NULL) {
        printf("cannot make the window\n");
        return 2;
    }
    Pump(300);
    swprintf(command, 1024, L"\"%ls\" /p %lld", argv[1], (long long)(INT_PTR)pane);
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        printf("cannot start the saver: error %lu\n", GetLastError());
        return 2;
    }
    for (i = 0; i < 200 && scene == NULL; ++i) {
        Pump(100);
        scene = FindWindowExW(pane, NULL, L"TForm1", NULL);
    }
    if (scene == NULL) {
        printf("no saver window in the pane\n");
        TerminateProcess(pi.hProcess, 3);
        return 1;
    }
    Report(pane);
    printf("READY\n");
    fflush(stdout);
    Pump(hold);
    for (n = 4; n < argc; ++n) {
        int w = 0, h = 0;
        RECT client;
        if (swscanf(argv[n], L"%dx%d", &w, &h) != 2) continue;
        SetWindowPos(window, NULL, 0, 0, w + 120, h + 160, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(pane, NULL, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (i = 0; i < 100; ++i) {
            GetClientRect(scene, &client);
            if (client.right == w && client.bottom == h) break;
            Pump(50);
        }
        Pump(hold);
        Report(pane);
        printf("resized %dx%d\n", (int)client.right, (int)client.bottom);
        fflush(stdout);
    }
    Pump(hold);
    printf("host ends\n");
    fflush(stdout);
    return 0;
}
