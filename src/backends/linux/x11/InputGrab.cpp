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
    SDL_Window* focus = SDL_GetKeyboardFocus();
    // SDL lets go of every grab on its connection when one of its windows gains or loses the
    // focus, so they are taken again then, and now and then besides; taking a grab this client
    // holds already changes nothing.
    const Uint64 now = SDL_GetTicks64();
    const bool due = !Held() || focus != lastFocus_ || now >= nextGrab_;
    lastFocus_ = focus;
    if (!due) return false;
    nextGrab_ = now + kRegrabInterval;
    // A window not yet mapped cannot be grabbed for (GrabNotViewable), and another client's grab
    // makes ours fail (AlreadyGrabbed): the next call tries again. Owner events: the program's own
    // windows get their events as without the grab, so the scene keeps its clicks and a cover its
    // movements.
    const bool had = keyboard_;
    keyboard_ = XGrabKeyboard(display, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    // The pointer's grab window is the root, which SDL does not know: what happens over another
    // program's window goes there and is dropped. Had it been the scene, taking the grab with the
    // pointer over a cover would make the server report the pointer entering the scene, which SDL
    // passes on as a movement the user did not make.
    constexpr unsigned kMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    pointer_ = XGrabPointer(display, DefaultRootWindow(display), True, kMask, GrabModeAsync, GrabModeAsync, None,
                            None, CurrentTime) == GrabSuccess;
    if (keyboard_ && focus == nullptr) {
        // The window manager gave the focus to another program's window. The grab still brings
        // the keys here, but SDL drops keys while none of its windows has the focus.
        XSetInputFocus(display, window_, RevertToParent, CurrentTime);
    }
    XFlush(display);
    return keyboard_ && !had;
}

}  // namespace zerpo
