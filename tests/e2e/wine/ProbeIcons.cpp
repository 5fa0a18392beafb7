// The probe's icons command: the images of an icon resource as the system loads them, the one it
// picks for each view size, and all of them drawn on white and on black for a screenshot.
#include "ProbeIcons.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The icon group as stored in the file, one entry per image: GRPICONDIRENTRY, packed.
#pragma pack(push, 2)
struct GroupEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

LRESULT CALLBACK IconsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // Each image on white, then on black, left to right.
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT lower{0, 270, r.right, r.bottom};
        FillRect(dc, &lower, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const auto* icons =
            reinterpret_cast<const std::vector<std::pair<HICON, int>>*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        int x = 8;
        for (const auto& [icon, size] : icons != nullptr ? *icons : std::vector<std::pair<HICON, int>>{}) {
            DrawIconEx(dc, x, 8, icon, size, size, 0, nullptr, DI_NORMAL);
            DrawIconEx(dc, x, 278, icon, size, size, 0, nullptr, DI_NORMAL);
            x += size + 8;
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int Icons(const wchar_t* file, DWORD holdMs) {
    const HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const HRSRC groupInfo = module != nullptr ? FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14)) : nullptr;
    const auto* group =
        groupInfo != nullptr ? static_cast<const BYTE*>(LockResource(LoadResource(module, groupInfo))) : nullptr;
    if (group == nullptr) {
        std::printf("no icon MAINICON in the file\n");
        return 1;
    }
    const WORD count = *reinterpret_cast<const WORD*>(group + 4);
    const auto* entries = reinterpret_cast<const GroupEntry*>(group + 6);
    std::vector<std::pair<HICON, int>> icons;
    for (WORD i = 0; i < count; ++i) {
        const GroupEntry& e = entries[i];
        const HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(e.id), MAKEINTRESOURCEW(3));
        auto* data = info != nullptr ? static_cast<BYTE*>(LockResource(LoadResource(module, info))) : nullptr;
        const DWORD size = info != nullptr ? SizeofResource(module, info) : 0;
        const bool png = data != nullptr && size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
        const int side = e.width == 0 ? 256 : e.width;
        // Loaded at the size it has, as a view of that size loads it.
        const HICON icon = data != nullptr
                               ? CreateIconFromResourceEx(data, size, TRUE, 0x00030000, side, side, LR_DEFAULTCOLOR)
                               : nullptr;
        int loadedW = 0, loadedH = 0;
        ICONINFO ii{};
        if (icon != nullptr && GetIconInfo(icon, &ii)) {
            BITMAP bm{};
            if (ii.hbmColor != nullptr && GetObjectW(ii.hbmColor, sizeof bm, &bm))
                loadedW = bm.bmWidth, loadedH = bm.bmHeight;
            if (ii.hbmColor != nullptr) DeleteObject(ii.hbmColor);
            if (ii.hbmMask != nullptr) DeleteObject(ii.hbmMask);
            icons.push_back({icon, side});
        }
        std::printf("image %dx%d bits=%u format=%s bytes=%lu loaded=%dx%d\n", side, e.height == 0 ? 256 : e.height,
                    e.bitCount, png ? "png" : "bmp", static_cast<unsigned long>(size), loadedW, loadedH);
    }
    // The image the system takes for a view of each size.
    for (const int want : {16, 24, 32, 48, 64, 96, 256}) {
        const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group), TRUE, want, want, LR_DEFAULTCOLOR);
        int side = 0;
        for (WORD i = 0; i < count; ++i)
            if (entries[i].id == id) side = entries[i].width == 0 ? 256 : entries[i].width;
        std::printf("pick %d %d\n", want, side);
    }
    std::fflush(stdout);
    if (holdMs > 0) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = IconsProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZerpoProbeIcons";
        RegisterClassW(&wc);
        const HWND hwnd = CreateWindowExW(0, L"ZerpoProbeIcons", L"Icons", WS_POPUP, 0, 0, 420, 540, nullptr, nullptr,
                                          wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&icons));
        ShowWindow(hwnd, SW_SHOW);
        // Painted and kept on the screen for the hold.
        const DWORD end = GetTickCount() + holdMs;
        while (static_cast<LONG>(end - GetTickCount()) > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, end - GetTickCount(), QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        DestroyWindow(hwnd);
    }
    for (const auto& [icon, side] : icons) DestroyIcon(icon);
    return 0;
}

