// idleprobe: the X server's own screen saver as the end-to-end tests see it (MIT-SCREEN-SAVER).
//   idleprobe timeout SECONDS   sets the server's screen-saver timeout (as `xset s SECONDS` does)
//   idleprobe info              prints "IDLE_MS STATE": the time since the last input, and
//                               whether the server's saver is off, on or disabled
// A program that resets the server's idle timer makes IDLE_MS drop back to 0; one that suspends
// the saver keeps STATE from turning on.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* StateName(int state) {
    switch (state) {
    case ScreenSaverOff: return "off";
    case ScreenSaverOn: return "on";
    case ScreenSaverDisabled: return "disabled";
    default: return "unknown";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command != "info" && !(command == "timeout" && argc == 3)) {
        std::fprintf(stderr, "usage: idleprobe timeout SECONDS | info\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "idleprobe: cannot open display\n");
        return 2;
    }
    int eventBase = 0, errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "idleprobe: the server has no MIT-SCREEN-SAVER extension\n");
        return 2;
    }
    if (command == "timeout") {
        XSetScreenSaver(display, std::atoi(argv[2]), 0, DefaultBlanking, DefaultExposures);
        XSync(display, False);
    } else {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
        std::printf("%lu %s\n", info->idle, StateName(info->state));
        XFree(info);
    }
    XCloseDisplay(display);
    return 0;
}
