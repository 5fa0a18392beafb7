// The dots per inch of the monitor a window is on, by the newest means the running Windows has:
// Windows 7 knows only the system's, 8.1 each monitor's, 10 each window's.
#pragma once
#include <windows.h>

namespace zerpo::win32 {

inline constexpr UINT kDefaultDpi = 96;

UINT WindowDpi(HWND window);

}  // namespace zerpo::win32
