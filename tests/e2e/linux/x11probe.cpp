// x11probe: the X11 chores of the end-to-end tests that xdotool, xwininfo and xprop do not do.
//   x11probe window X Y W H RRGGBB       a plain top-level window; prints its id, lives until
//                                        SIGTERM; SIGUSR1 maps it afresh
//   x11probe host RRGGBB PX PY PW PH     a host dialog (400 x 300) with a preview pane at PX, PY;
//                                        prints "HOST PANE", then reports "press X Y" for every
//                                        button press the pane gets; SIGUSR1 destroys the pane
//                                        ("pane destroyed"), SIGTERM ends
//   x11probe cursor                      prints how many pixels of the current pointer shape
//                                        are not fully transparent (0: no pointer drawn)
//   x11probe close WINDOW                sends a close request (WM_DELETE_WINDOW) to a window
//   x11probe pointer X Y                 moves the pointer and waits until the server has done so
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Display* Open() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11probe: cannot open display\n");
        std::exit(2);
    }
    return display;
}

unsigned long Colour(const char* hex) { return std::strtoul(hex, nullptr, 16); }

// Blocks the signals the helper waits for and returns a descriptor that reports them.
int SignalDescriptor() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGUSR1);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_CLOEXEC);
}

Window TopLevel(Display* display, int x, int y, int w, int h, unsigned long colour, const char* name) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y,
                                              static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0, colour);
    XStoreName(display, window, name);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = w;
    hints.height = h;
    XSetWMNormalHints(display, window, &hints);
    XMapRaised(display, window);
    XSync(display, False);
    return window;
}

// Runs until SIGTERM or SIGINT; SIGUSR1 calls onUsr1; X events go to onEvent.
template <typename OnUsr1, typename OnEvent>
int Serve(Display* display, int signals, OnUsr1 onUsr1, OnEvent onEvent) {
    pollfd fds[2] = {{signals, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            onEvent(event);
        }
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (read(signals, &info, sizeof info) != sizeof info) continue;
            if (info.ssi_signo == SIGUSR1) {
                onUsr1();
            } else {
                XCloseDisplay(display);
                return 0;
            }
        }
    }
}

int WindowCommand(int argc, char** argv) {
    if (argc < 7) return 2;
    const int signals = SignalDescriptor();
    Display* display = Open();
    const Window window =
        TopLevel(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                 Colour(argv[6]), "x11probe window");
    std::printf("%lu\n", window);
    std::fflush(stdout);
    return Serve(
        display, signals,
        [&] {  // maps the window afresh
            XUnmapWindow(display, window);
            XMapRaised(display, window);
            XSync(display, False);
        },
        [](const XEvent&) {});
}

int HostCommand(int argc, char** argv) {
    if (argc < 7) return 2;
    const int signals = SignalDescriptor();
    Display* display = Open();
    const Window host = TopLevel(display, 100, 100, 400, 300, 0xC0C0C0, "x11probe host");
    Window pane = XCreateSimpleWindow(display, host, std::atoi(argv[3]), std::atoi(argv[4]),
                                      static_cast<unsigned>(std::atoi(argv[5])),
                                      static_cast<unsigned>(std::atoi(argv[6])), 0, 0, Colour(argv[2]));
    XSelectInput(display, pane, ButtonPressMask);
    XMapWindow(display, pane);
    XSync(display, False);
    std::printf("%lu %lu\n", host, pane);
    std::fflush(stdout);
    return Serve(
        display, signals,
        [&] {
            XDestroyWindow(display, pane);
            XSync(display, False);
            pane = None;
            std::printf("pane destroyed\n");
            std::fflush(stdout);
        },
        [&](const XEvent& event) {
            if (event.type == ButtonPress) {
                std::printf("press %d %d\n", event.xbutton.x, event.xbutton.y);
                std::fflush(stdout);
            }
        });
}

int CursorCommand() {
    Display* display = Open();
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(display, &eventBase, &errorBase)) return 2;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr) return 2;
    long visible = 0;
    for (long i = 0; i < static_cast<long>(image->width) * image->height; ++i) {
        if ((image->pixels[i] >> 24) & 0xFF) ++visible;
    }
    std::printf("%ld\n", visible);
    XFree(image);
    XCloseDisplay(display);
    return 0;
}

int CloseCommand(int argc, char** argv) {
    if (argc < 3) return 2;
    Display* display = Open();
    const Window window = std::strtoul(argv[2], nullptr, 0);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

int PointerCommand(int argc, char** argv) {
    if (argc < 4) return 2;
    Display* display = Open();
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
    Window root, child;
    int rx = -1, ry = -1, wx, wy;
    unsigned mask;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask);
    XCloseDisplay(display);
    return rx == x && ry == y ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "window") return WindowCommand(argc, argv);
    if (command == "host") return HostCommand(argc, argv);
    if (command == "cursor") return CursorCommand();
    if (command == "close") return CloseCommand(argc, argv);
    if (command == "pointer") return PointerCommand(argc, argv);
    std::fprintf(stderr, "usage: x11probe window|host|cursor|close|pointer ...\n");
    return 2;
}
