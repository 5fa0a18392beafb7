// Xlib helpers: the quiet error handler, scoped traps, our connection, window rectangles and the
// virtual root.
#include "X11Support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace zerpo::x11 {
namespace {

// Together these two hold the state of the innermost trap. ErrorTrap saves them on entry and puts
// them back on exit, so nested traps must end in reverse order. They are plain globals without a
// lock, so traps belong on one thread. While trapDisplay is null, errors are swallowed and not
// recorded.
Display* trapDisplay = nullptr;  // the display whose errors the innermost trap records
int trapCode = 0;

int QuietHandler(Display* display, XErrorEvent* event) {
    // Only the first error is kept, since later ones are often just its consequences. Returning at
    // all is what matters: Xlib's default handler ends the process.
    if (display == trapDisplay && trapCode == 0) trapCode = event->error_code;
    return 0;
}

}  // namespace

void InstallQuietErrorHandler() { XSetErrorHandler(QuietHandler); }

Display* Connection() {
    // Opened on the first call and shared from then on. A failed open is remembered too: later
    // calls return the same null without another try.
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

// GTK replaces the process-wide handler when it starts, so each trap puts ours back for its
// own duration and restores whatever was there.
ErrorTrap::ErrorTrap(Display* display)
    : display_(display), previous_(XSetErrorHandler(QuietHandler)), outerDisplay_(trapDisplay),
      outerCode_(trapCode) {
    XSync(display_, False);  // errors of earlier requests are not ours
    trapDisplay = display_;
    trapCode = 0;
}

ErrorTrap::~ErrorTrap() {
    // The sync comes before anything is restored, so errors of the trap's last requests still
    // reach our handler and not the previous one, which may be fatal.
    XSync(display_, False);
    trapDisplay = outerDisplay_;
    trapCode = outerCode_;
    XSetErrorHandler(previous_);
}

// Requests are buffered and their errors arrive later, so the answer is certain only after this
// round trip. Returns the first error code since the trap began, or 0. The code is not cleared, so
// one failure makes each later call on the same trap report it as well.
int ErrorTrap::Sync() {
    XSync(display_, False);
    return trapCode;
}

std::string ErrorText(Display* display, int code) {
    char text[256] = {};
    XGetErrorText(display, code, text, sizeof text);
    return text;
}

// On false, rect is left as it was.
bool OuterRect(Display* display, Window window, TRect& rect) {
    if (display == nullptr || window == None) return false;
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || trap.Sync() != 0) return false;
    int x = 0, y = 0;
    Window child = None;
    // The attributes give a position relative to the parent, which under a window manager may be a
    // frame, so the origin is translated to the root of the window's own screen.
    if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child) || trap.Sync() != 0) {
        return false;
    }
    // The translated origin is inside the border.
    const int border = attributes.border_width;
    // With a translated origin of 102,102, a border of 2 and a size of 300x200, the box starts at
    // 100,100 and measures 304x204.
    rect = TRect::FromBox(x - border, y - border, attributes.width + 2 * border, attributes.height + 2 * border);
    return true;
}

// Looks among the root's direct children for the first one whose __SWM_VROOT property names a
// window, and falls back to the real root. The display must not be null.
Window DesktopWindow(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Atom vroot = XInternAtom(display, "__SWM_VROOT", False);
    ErrorTrap trap(display);  // children may go while we look
    Window rootReturn = None, parentReturn = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parentReturn, &children, &count)) return root;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], vroot, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                               &data) == Success &&
            type == XA_WINDOW && format == 32 && items == 1 && data != nullptr) {
            // Xlib hands out format 32 items as longs, whatever their size, so the data can be
            // read as a Window.
            found = *reinterpret_cast<Window*>(data);
        }
        if (data != nullptr) XFree(data);
    }
    if (children != nullptr) XFree(children);
    return found != None ? found : root;
}

std::optional<double> XftDpiFromResources(const std::string& resources) {
    XrmInitialize();
    const XrmDatabase database = XrmGetStringDatabase(resources.c_str());
    if (database == nullptr) return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    std::optional<double> dpi;
    // value.addr points into the database, so the number has to be parsed before the database is
    // destroyed.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        // Xrm drops the blanks before a value but keeps those after it.
        std::string_view text(value.addr);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
        double number = 0;
        const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
        // The whole text must be a positive number: "96 " is trimmed and gives 96, while "96dpi",
        // "1e2" and "0" give nothing.
        if (ec == std::errc() && stop == text.data() + text.size() && number > 0) dpi = number;
    }
    XrmDestroyDatabase(database);
    return dpi;
}

std::optional<double> XftDpi(Display* display) {
    if (display == nullptr) return std::nullopt;
    // Xlib owns this string and read it when the connection was opened, so it must not be freed
    // and does not show later changes.
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) return std::nullopt;
    return XftDpiFromResources(resources);
}

// Climbs from parent to parent until the next one is the root; for a window inside a window
// manager's frame the result is the frame. Gives None for the root itself and for a window that
// has gone.
Window TopLevelOf(Display* display, Window window) {
    ErrorTrap trap(display);  // the window may go while we look
    const Window root = DefaultRootWindow(display);
    while (window != None && window != root) {
        Window rootReturn = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) return None;
        if (children != nullptr) XFree(children);
        if (parent == root) return window;
        window = parent;
    }
    return None;
}

bool IsOverrideRedirect(Display* display, Window window) {
    ErrorTrap trap(display);
    XWindowAttributes a{};
    return XGetWindowAttributes(display, window, &a) && trap.Sync() == 0 && a.override_redirect;
}

// `below` must be a direct child of the root, as TopLevelOf returns: otherwise it is not met in
// the list and the result stays empty.
WindowsAbove WindowsOver(Display* display, Window below) {
    WindowsAbove above;
    ErrorTrap trap(display);
    XWindowAttributes ours{};
    if (!XGetWindowAttributes(display, below, &ours) || trap.Sync() != 0) return above;
    // Here x and y are already the border's outer corner, so only the size grows: 100x50 with a
    // border of 1 becomes 102x52.
    const TRect area = TRect::FromBox(ours.x, ours.y, ours.width + 2 * ours.border_width,
                                      ours.height + 2 * ours.border_width);
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count)) return above;
    bool seen = false;  // children come bottom first
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == below) {
            seen = true;
            continue;
        }
        XWindowAttributes a{};
        if (!seen || !XGetWindowAttributes(display, children[i], &a)) continue;
        if (a.map_state != IsViewable || a.c_class != InputOutput) continue;
        const TRect r = TRect::FromBox(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
        if (r.Intersection(area).Empty()) continue;
        if (a.override_redirect) {
            above.overrideRedirect = true;
        } else {
            // Each higher window overwrites the last, so both fields end up describing the topmost
            // ordinary window alone. Two windows covering half each do not count as covering all.
            above.highestOrdinary = children[i];
            above.ordinaryCoversAll = r.Intersection(area) == area;
        }
    }
    if (children != nullptr) XFree(children);
    return above;
}

bool IsXWayland(Display* display) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &event, &error)) return true;
    if (!XRRQueryExtension(display, &event, &error)) return false;
    bool found = false;
    // The Current variant returns what the server already knows and does not make it probe the
    // outputs again.
    if (XRRScreenResources* screen = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display))) {
        for (int i = 0; i < screen->noutput && !found; ++i) {
            if (XRROutputInfo* output = XRRGetOutputInfo(display, screen, screen->outputs[i])) {
                found = std::string_view(output->name, static_cast<std::size_t>(output->nameLen)).starts_with("XWAYLAND");
                XRRFreeOutputInfo(output);
            }
        }
        XRRFreeScreenResources(screen);
    }
    return found;
}

// Despite its name this does not map the window. It writes the state for the caller's mapping to
// pick up, and returns false unless the window is still unmapped, because a mapped window's state
// is changed by a message to the root instead.
bool MapFullScreen(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsUnmapped) return false;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    std::vector<Atom> states;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        states.assign(atoms, atoms + count);
    }
    if (data != nullptr) XFree(data);
    // States already set are kept, since the property is replaced as a whole below.
    if (std::find(states.begin(), states.end(), fullScreen) == states.end()) states.push_back(fullScreen);
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
    if (XSizeHints* hints = XAllocSizeHints()) {
        long supplied = 0;
        if (XGetWMNormalHints(display, window, hints, &supplied)) {
            // Window managers may refuse full screen to a window with a fixed size, so the limits
            // go and the other hints are written back unchanged.
            hints->flags &= ~(PMinSize | PMaxSize);
            XSetWMNormalHints(display, window, hints);
        }
        XFree(hints);
    }
    return true;
}

}  // namespace zerpo::x11
