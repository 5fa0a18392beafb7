// Whether a window manager runs on the display, one rule for the program and its dialogs' module.
#pragma once
#include <X11/Xlib.h>

namespace zerpo::x11 {

// A manager that follows the desktop conventions names its check window on the root, and the check
// window names itself; a name left behind by a manager that has gone does not count.
bool WindowManagerRunning(Display* display);

}  // namespace zerpo::x11
