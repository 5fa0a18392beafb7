// The few Xlib operations that SDL and GTK do not offer: an error handler that never ends the
// process, scoped error traps, our own connection, the outer rectangle of any window, the
// desktop's (virtual) root and its published dots per inch.
#pragma once
#include <string>

#include "forms/Geometry.h"

#include <optional>
#include <string_view>

// Last: Xlib defines macros (None, Button1, ...) that clash with names in the core.
#include <X11/Xlib.h>

namespace zerpo::x11 {

// Installs a handler that ignores X errors instead of ending the process (Xlib's default). A
// preview whose pane the host destroyed keeps meeting BadWindow/BadDrawable until the loop sees
// the window go. Install before SDL and GTK so that their handlers chain to it.
void InstallQuietErrorHandler();

// Our own connection to the display named by $DISPLAY, opened on first use; null without one.
Display* Connection();

// Catches the errors of the requests made on `display` while it lives.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to answer what was sent; the first error's code, 0 when none.
    int Sync();

private:
    Display* display_;
    XErrorHandler previous_;
    Display* outerDisplay_;
    int outerCode_;
};

// The server's text for an error code, e.g. "BadWindow (invalid Window parameter)".
std::string ErrorText(Display* display, int code);

// The outer rectangle (border included) of a window in root coordinates; false if unreadable.
bool OuterRect(Display* display, Window window, TRect& rect);

// The window a hack started with --root draws into when no host names one: the virtual root a
// desktop or window manager announces with __SWM_VROOT on a child of the root, else the root.
Window DesktopWindow(Display* display);

// The desktop's dots per inch as published in the Xft.dpi resource (xrdb), looked up in the
// server's resource database as Xlib's resource manager reads it; nothing when absent, not a
// positive decimal number, or followed by anything but blanks.
std::optional<double> XftDpi(Display* display);
std::optional<double> XftDpiFromResources(const std::string& resources);

// The child of the root that holds `window` (the window manager's frame around a managed window),
// None when it cannot be read.
Window TopLevelOf(Display* display, Window window);

// Whether a top-level window is one no window manager handles (override-redirect): a locker's,
// a menu, a notification.
bool IsOverrideRedirect(Display* display, Window window);

// The mapped windows of other programs stacked above the top-level window `below` that overlap
// it: the highest ordinary one (None if none), whether it covers all of `below`, and whether an
// override-redirect one is among them.
struct WindowsAbove {
    Window highestOrdinary = 0;
    bool ordinaryCoversAll = false;
    bool overrideRedirect = false;
};
WindowsAbove WindowsOver(Display* display, Window below);

// Gives a top-level window that is not mapped yet the full-screen state it is to be mapped with
// (_NET_WM_STATE_FULLSCREEN beside the states already written, which a window manager reads as it
// takes the window in), and lifts its size limits, which some window managers take as a refusal of
// full screen. False when the window is mapped already (the state is then asked for by a message).
bool MapFullScreen(Display* display, Window window);

// Whether the server is XWayland: by its XWAYLAND extension (from 23.1 on), or by the names of
// its RandR outputs (XWAYLAND0, ...) in earlier ones.
bool IsXWayland(Display* display);

}  // namespace zerpo::x11
