// Message boxes through MessageBoxW, so that the Japanese texts show on any system code page.
#include "MessageBoxes.h"

#include "WideText.h"
#include "forms/Exceptions.h"

namespace zerpo::win32 {

void ShowPlainMessage(HWND owner, const std::string& text, const std::string& caption) {
    // MB_OK alone: Escape closes the box as its only button does.
    MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), MB_OK);
}

void ShowErrorMessage(HWND owner, const std::string& text, const std::string& caption) {
    MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_ICONSTOP);
}

void ShowUncaughtErrorMessage(const std::string& text) {
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(kUncaughtErrorCaption).c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace zerpo::win32
