// The show's keyboard and pointer grabs on SDL's own X connection.
#include "InputGrab.h"

#include <SDL_syswm.h>

#include "X11Support.h"  // last: Xlib macros

namespace zerpo {

InputGrab::InputGrab(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        display_ = info.info.x11.display;
        window_ = info.info.x11.window;
    }
}

InputGrab::~InputGrab() { Release(); }

void InputGrab::Release() {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return;
    if (keyboard_) XUngrabKeyboard(display, CurrentTime);
    if (pointer_) XUngrabPointer(display, CurrentTime);
    keyboard_ = pointer_ = false;
    XFlush(display);
}

bool InputGrab::Poll() {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return false;
    if (keyboard_ && SDL_GetKeyboardFocus() == nullptr) {
        // The window manager gave the focus to another program's window. The grab still brings
        // the keys here, but SDL drops keys while none of its windows has the focus.
        XSetInputFocus(display, window_, RevertToParent, CurrentTime);
        XFlush(display);
    }
    if (Held()) return false;
    // A window not yet mapped cannot be grabbed for (GrabNotViewable): the next call tries again.
    // Owner events: the program's own windows get their events as without the grab, so the scene
    // keeps its clicks and a cover its movements.
    bool taken = false;
    if (!keyboard_) {
        keyboard_ = XGrabKeyboard(display, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        taken = keyboard_;
        if (taken && SDL_GetKeyboardFocus() == nullptr) XSetInputFocus(display, window_, RevertToParent, CurrentTime);
    }
    if (!pointer_) {
        constexpr unsigned kMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        pointer_ = XGrabPointer(display, window_, True, kMask, GrabModeAsync, GrabModeAsync, None, None,
                                CurrentTime) == GrabSuccess;
    }
    XFlush(display);
    return taken;
}

}  // namespace zerpo
