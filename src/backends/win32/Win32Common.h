// Small helpers shared by the Win32 window layer: the calling convention of callbacks, window
// handles given as 32-bit numbers, and the modifier state as the form framework reports it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>

#include "forms/Exceptions.h"
#include "forms/Forms.h"
#include "forms/HandlerGuard.h"

// Windows calls back into 32-bit code with only 4-byte stack alignment, while code built for SSE2
// expects 16: every function Windows calls realigns its stack on entry.
#if defined(__i386__)
#define ZERPO_CALLBACK __attribute__((force_align_arg_pointer))
#else
#define ZERPO_CALLBACK
#endif

namespace zerpo::win32 {

// The session's end, heard by whichever of our windows: agree to it, and once it is certain, end
// the message loop (the run then ends as when closed). True when `msg` was such a message, with
// the answer in `result`.
inline bool AnswerSessionEnd(UINT msg, WPARAM wParam, LRESULT& result) {
    if (msg == WM_QUERYENDSESSION) {
        result = TRUE;
        return true;
    }
    if (msg == WM_ENDSESSION) {
        if (wParam != 0) PostQuitMessage(0);
        result = 0;
        return true;
    }
    return false;
}

// A window handle is significant in its low 32 bits; 64-bit Windows sign-extends it.
inline HWND HandleFromInt32(std::int32_t value) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(value));
}

// The modifier keys and buttons held right now, as the current message saw them.
inline TShiftState ShiftStateNow() {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_LBUTTON) < 0) s |= ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0) s |= ssRight;
    if (GetKeyState(VK_MBUTTON) < 0) s |= ssMiddle;
    return s;
}

// The window procedure of a class whose object comes as the window's creation parameter: the object
// is kept with the window and takes every message in its OnMessage.
template <class T>
ZERPO_CALLBACK LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
    const LRESULT result = self->OnMessage(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {  // the window's last message: the object no longer names it
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

// Where errors raised by handlers go while a loop runs.
using ErrorSink = ErrorReport;

}  // namespace zerpo::win32
