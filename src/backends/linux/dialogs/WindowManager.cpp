// The window manager's check window, read with Xlib alone (the dialogs' module links no more).
#include "WindowManager.h"

#include <X11/Xatom.h>

namespace zerpo::x11 {
namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window a property of `window` names; None without one, or when the window has gone.
Window WindowProperty(Display* display, Window window, Atom property) {
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(IgnoreError);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && items == 1 && data != nullptr) {
        found = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) XFree(data);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

}  // namespace

bool WindowManagerRunning(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    const Window w = WindowProperty(display, DefaultRootWindow(display), check);
    return w != None && WindowProperty(display, w, check) == w;
}

}  // namespace zerpo::x11
