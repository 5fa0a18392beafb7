// The show's focus and place, kept on our own connection: focus and visibility events tell when
// another window took them, or when another client took the keyboard.
#include "FocusKeeper.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include "X11Support.h"  // last: Xlib macros
#include <X11/Xatom.h>

namespace zerpo {
namespace {

// One of this program's own windows (a cover, which has no use for the focus): SDL names the
// process on each of its windows.
bool OursWindow(Display* display, Window window) {
    x11::ErrorTrap trap(display);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && items == 1 && data != nullptr) {
        ours = *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(getpid());
    }
    if (data != nullptr) XFree(data);
    return ours;
}

}  // namespace

FocusKeeper::FocusKeeper(SDL_Window* scene, x11::EventPump& pump) : scene_(scene), pump_(pump) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Display* display = x11::Connection();
    if (display == nullptr || !SDL_GetWindowWMInfo(scene, &info) || info.subsystem != SDL_SYSWM_X11) return;
    window_ = info.info.x11.window;
    listening_ = pump_.Listen([this](const XEvent& event) { OnX11Event(event); });
    x11::ErrorTrap trap(display);
    XSelectInput(display, window_, FocusChangeMask | VisibilityChangeMask);
}

FocusKeeper::~FocusKeeper() {
    pump_.Forget(listening_);
    if (Display* display = x11::Connection(); display != nullptr && window_ != 0) {
        x11::ErrorTrap trap(display);  // SDL may have destroyed the window already
        XSelectInput(display, window_, NoEventMask);
    }
}

void FocusKeeper::OnX11Event(const XEvent& event) {
    if (event.type == VisibilityNotify && event.xvisibility.window == window_) {
        obscured_ = event.xvisibility.state != VisibilityUnobscured;
        return;
    }
    if ((event.type != FocusIn && event.type != FocusOut) || event.xfocus.window != window_ || probing_) return;
    // The show never grabs but for a moment as it starts: a grab starting while it has the focus
    // (NotifyGrab), or the focus coming or going while one is held (NotifyWhileGrabbed), is
    // another client's. One let go before the loop looks is another show's look at the keyboard.
    if (event.xfocus.mode == NotifyWhileGrabbed) {
        keyboardTaken_ = true;
        return;
    }
    if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) {
        grabbed_ = event.type == FocusOut && event.xfocus.mode == NotifyGrab;
        return;
    }
    if (event.xfocus.detail == NotifyInferior || event.xfocus.detail == NotifyPointer) return;
    if (event.type == FocusIn) focused_ = true;
    else if (event.xfocus.mode == NotifyNormal) focused_ = false;
}

void FocusKeeper::Poll() {
    if (window_ == 0) return;
    pump_.Drain();
    if (grabbed_) keyboardTaken_ = true;
    if (!checked_) {
        checked_ = true;
        if (KeyboardHeldElsewhere()) keyboardTaken_ = true;
    }
    if (paused_ || keyboardTaken_) return;
    const Uint64 now = SDL_GetTicks64();
    if (!focused_ && now - lastFocus_ >= kRetryInterval) {
        lastFocus_ = now;
        TakeFocus();
    }
    if (obscured_ && now - lastRaise_ >= kRetryInterval) {
        lastRaise_ = now;
        RaiseIfCovered();
    }
}

// Asked once, as the show starts: a locker that has locked already holds the keyboard, and may
// hold the focus on its own window too, so no focus event would tell. The keyboard is taken for
// the time of one request and given back at once; failing, it is another client's.
bool FocusKeeper::KeyboardHeldElsewhere() {
    Display* display = x11::Connection();
    const int status = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) {
        XUngrabKeyboard(display, CurrentTime);
        // The focus events of our own grab are no other client's.
        XSync(display, False);
        probing_ = true;
        pump_.Drain();
        probing_ = false;
    }
    return status == AlreadyGrabbed || status == GrabFrozen;
}

// From another program's ordinary window only: a window no window manager handles keeps the focus
// it took (a locker's, a menu), and so does a full-screen window (another screen saver, a locker
// that the window manager stacks), which the show would otherwise fight.
void FocusKeeper::TakeFocus() {
    Display* display = x11::Connection();
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == window_) {
        focused_ = true;
        return;
    }
    const Window ours = x11::TopLevelOf(display, window_);
    if (ours == None) return;  // not mapped yet
    if (focus != None && focus != PointerRoot) {
        const Window holder = x11::TopLevelOf(display, focus);
        if (holder == ours) {
            focused_ = true;
            return;
        }
        if (holder != None && !OursWindow(display, holder) && x11::IsOverrideRedirect(display, holder)) return;
        const x11::WindowsAbove above = x11::WindowsOver(display, ours);
        if (holder != None && holder == above.highestOrdinary && above.ordinaryCoversAll) return;
    }
    {
        x11::ErrorTrap trap(display);  // not viewable yet: the next Poll tries again
        XSetInputFocus(display, window_, RevertToParent, CurrentTime);
    }
    // A keyboard held by another client shows in the focus events now.
    pump_.Drain();
    if (keyboardTaken_) return;
    // The window manager learns which window is active, and raises it; without one the raise
    // would put the scene over a locker's window too.
    if (!x11::WindowsOver(display, ours).overrideRedirect) SDL_RaiseWindow(scene_);
}

// Above another program's ordinary window, unless it covers the whole scene; never while a window
// that no window manager handles lies over the scene (a locker's), which a raise through the window
// manager could put the scene over.
void FocusKeeper::RaiseIfCovered() {
    Display* display = x11::Connection();
    const Window ours = x11::TopLevelOf(display, window_);
    if (ours == None) return;
    const x11::WindowsAbove above = x11::WindowsOver(display, ours);
    // Looked at again only after a raise, which the window manager may not have made yet; else
    // the next change of the scene's visibility tells.
    obscured_ = above.highestOrdinary != None && !above.ordinaryCoversAll && !above.overrideRedirect;
    if (obscured_) SDL_RaiseWindow(scene_);
}

}  // namespace zerpo
