// Xlib helpers: the quiet error handler, scoped traps, our connection, window rectangles and the
// virtual root.
#include "X11Support.h"

#include <X11/Xatom.h>

#include <charconv>

namespace zerpo::x11 {
namespace {

// Shared by QuietHandler and the nested ErrorTraps, which save and restore it with trapCode. While
// it is null, errors are dropped and none is recorded.
Display* trapDisplay = nullptr;  // the display whose errors the innermost trap records
int trapCode = 0;

// Keeps the first error only: trapCode stays as it is until a trap sets it back to 0. Xlib ignores
// the return value; returning at all is what keeps the process alive.
int QuietHandler(Display* display, XErrorEvent* event) {
    if (display == trapDisplay && trapCode == 0) trapCode = event->error_code;
    return 0;
}

}  // namespace

void InstallQuietErrorHandler() { XSetErrorHandler(QuietHandler); }

// The static is set once, so a failed open stays null for the rest of the run and is not tried
// again.
Display* Connection() {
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

// Syncs first, while our handler and this trap's display are still in place, so that late errors
// of its own requests don't reach the outer trap or the previous handler. Traps must end in the
// reverse order of their making.
ErrorTrap::~ErrorTrap() {
    XSync(display_, False);
    trapDisplay = outerDisplay_;
    trapCode = outerCode_;
    XSetErrorHandler(previous_);
}

int ErrorTrap::Sync() {
    XSync(display_, False);
    return trapCode;
}

std::string ErrorText(Display* display, int code) {
    char text[256] = {};
    XGetErrorText(display, code, text, sizeof text);
    return text;
}

// Leaves `rect` untouched when it returns false.
bool OuterRect(Display* display, Window window, TRect& rect) {
    if (display == nullptr || window == None) return false;
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || trap.Sync() != 0) return false;
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child) || trap.Sync() != 0) {
        return false;
    }
    // The translated origin is inside the border.
    const int border = attributes.border_width;
    // Width and height leave the border out. With a border of 2, an origin at (12, 22) and a size
    // of 100 x 50, the box starts at (10, 20) and is 104 x 54.
    rect = TRect::FromBox(x - border, y - border, attributes.width + 2 * border, attributes.height + 2 * border);
    return true;
}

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
            // Xlib hands over format 32 items as C longs, the size of a Window, so the cast also
            // holds where a long has 64 bits.
            found = *reinterpret_cast<Window*>(data);
        }
        if (data != nullptr) XFree(data);
    }
    if (children != nullptr) XFree(children);
    return found != None ? found : root;
}

std::optional<double> XftDpiFromResources(std::string_view resources) {
    constexpr std::string_view kName = "Xft.dpi:";
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        // The first line that starts with the name decides: "Xft.dpi:\t96" gives 96, while
        // "Xft.dpi: 1e2" stops at the "e" and gives nothing, without a look at later lines.
        if (line.rfind(kName, 0) != 0) continue;
        line.remove_prefix(kName.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
        double dpi = 0;
        const auto [stop, ec] = std::from_chars(line.data(), line.data() + line.size(), dpi, std::chars_format::fixed);
        if (ec != std::errc() || stop != line.data() + line.size() || !(dpi > 0)) return std::nullopt;
        return dpi;
    }
    return std::nullopt;
}

std::optional<double> XftDpi(Display* display) {
    if (display == nullptr) return std::nullopt;
    // The string belongs to Xlib and must not be freed. It dates from the opening of the
    // connection, so later xrdb changes don't show in it.
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) return std::nullopt;
    return XftDpiFromResources(resources);
}

}  // namespace zerpo::x11
