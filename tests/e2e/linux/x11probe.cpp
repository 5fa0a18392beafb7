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
//   x11probe click X Y                   moves the pointer there, presses and releases the left
//                                        button, all in one go (a moving target leaves no time)
//   x11probe pixels X Y W H [!]COLOURS [TOLERANCE]
//                                        reads a screen area and prints "COUNT MINX MINY MAXX MAXY"
//                                        (root coordinates; -1 when COUNT is 0) of the pixels that
//                                        match one of COLOURS (RRGGBB,RRGGBB,...) within TOLERANCE
//                                        per channel, or with ! that match none of them. Faster
//                                        than a screenshot, for chasing something that moves.
//   x11probe area RRGGBB W H [NOT_X NOT_Y]
//                                        prints "X Y", the centre of the first W x H area of the
//                                        screen (rows from the top) wholly of that colour, other
//                                        than the one centred on NOT_X, NOT_Y; status 1 if none
//   x11probe grab FILE                   writes the screen as a binary PPM, 8 bits a channel
//                                        whatever the screen's depth
//   x11probe match TOLERANCE SCREEN FRAME...
//                                        prints the place in the list (from 0) of the first FRAME
//                                        (PPMs as grab writes them) that SCREEN matches within
//                                        TOLERANCE per channel; status 1 if none
//   x11probe alpha WINDOW                prints how many pixels of a 32-bit window are not opaque
//                                        (their top byte, alpha to a compositing manager, not 255)
//   x11probe above WINDOW                asks the window manager to keep WINDOW above others
//   x11probe hold                        holds the server (XGrabServer) until SIGTERM
// Colours are read in 8 bits a channel on screens of every depth: the top 8 bits of a 10-bit
// channel, 5- and 6-bit channels widened by repeating their bits.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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

// An override-redirect window above everything, which the window manager does not stack: prints
// "press X Y" for each button press it gets.
int OverlayCommand(int argc, char** argv) {
    if (argc < 7) return 2;
    const int signals = SignalDescriptor();
    Display* display = Open();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = Colour(argv[6]);
    attributes.event_mask = ButtonPressMask;
    const Window window = XCreateWindow(
        display, DefaultRootWindow(display), std::atoi(argv[2]), std::atoi(argv[3]),
        static_cast<unsigned>(std::atoi(argv[4])), static_cast<unsigned>(std::atoi(argv[5])), 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display, window);
    XSync(display, False);
    std::printf("%lu\n", window);
    std::fflush(stdout);
    return Serve(
        display, signals, [&] { XRaiseWindow(display, window), XSync(display, False); },
        [](const XEvent& event) {
            if (event.type == ButtonPress) {
                std::printf("press %d %d\n", event.xbutton.x, event.xbutton.y);
                std::fflush(stdout);
            }
        });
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

int ClickCommand(int argc, char** argv) {
    if (argc < 4) return 2;
    Display* display = Open();
    XTestFakeMotionEvent(display, DefaultScreen(display), std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

// Turns pixel values of a screen's visual into 0xRRGGBB.
class Colours {
public:
    explicit Colours(const XImage* image)
        : red_(image->red_mask), green_(image->green_mask), blue_(image->blue_mask) {}
    unsigned long Rgb(unsigned long pixel) const {
        return (red_.Eight(pixel) << 16) | (green_.Eight(pixel) << 8) | blue_.Eight(pixel);
    }

private:
    struct Channel {
        explicit Channel(unsigned long m) : mask(m) {
            while (m != 0 && (m & 1) == 0) {
                m >>= 1;
                ++shift;
            }
            while (m & 1) {
                m >>= 1;
                ++bits;
            }
        }
        unsigned long Eight(unsigned long pixel) const {
            if (bits == 0) return 0;
            const unsigned long value = (pixel & mask) >> shift;
            unsigned long wide = value;
            int have = bits;
            for (; have < 8; have += bits) wide = (wide << bits) | value;
            return wide >> (have - 8);
        }
        unsigned long mask;
        int shift = 0, bits = 0;
    };
    Channel red_, green_, blue_;
};

XImage* ScreenImage(Display* display) {
    const int screen = DefaultScreen(display);
    return XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                     static_cast<unsigned>(DisplayHeight(display, screen)), AllPlanes, ZPixmap);
}

int PixelsCommand(int argc, char** argv) {
    if (argc < 7) return 2;
    Display* display = Open();
    const int screen = DefaultScreen(display);
    // The area, clipped to the screen.
    int x0 = std::max(0, std::atoi(argv[2])), y0 = std::max(0, std::atoi(argv[3]));
    int x1 = std::min(DisplayWidth(display, screen), std::atoi(argv[2]) + std::atoi(argv[4]));
    int y1 = std::min(DisplayHeight(display, screen), std::atoi(argv[3]) + std::atoi(argv[5]));
    const char* list = argv[6];
    const bool invert = *list == '!';
    if (invert) ++list;
    std::vector<unsigned long> wanted;
    for (const char* p = list; *p != '\0';) {
        char* end = nullptr;
        wanted.push_back(std::strtoul(p, &end, 16));
        if (end == p) return 2;
        p = *end == ',' ? end + 1 : end;
    }
    const long tolerance = argc > 7 ? std::atol(argv[7]) : 0;
    long count = 0;
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
    if (x1 > x0 && y1 > y0) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), x0, y0, static_cast<unsigned>(x1 - x0),
                                  static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
        if (image == nullptr) return 2;
        const Colours colours(image);
        for (int y = 0; y < y1 - y0; ++y) {
            for (int x = 0; x < x1 - x0; ++x) {
                const unsigned long v = colours.Rgb(XGetPixel(image, x, y));
                const long r = static_cast<long>(v >> 16), g = static_cast<long>((v >> 8) & 0xFF),
                           b = static_cast<long>(v & 0xFF);
                bool matches = false;
                for (const unsigned long c : wanted) {
                    if (std::labs(r - static_cast<long>((c >> 16) & 0xFF)) <= tolerance &&
                        std::labs(g - static_cast<long>((c >> 8) & 0xFF)) <= tolerance &&
                        std::labs(b - static_cast<long>(c & 0xFF)) <= tolerance) {
                        matches = true;
                        break;
                    }
                }
                if (matches == invert) continue;
                const int rx = x0 + x, ry = y0 + y;
                if (count++ == 0) {
                    minX = maxX = rx;
                    minY = maxY = ry;
                }
                minX = std::min(minX, rx);
                maxX = std::max(maxX, rx);
                minY = std::min(minY, ry);
                maxY = std::max(maxY, ry);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    std::printf("%ld %d %d %d %d\n", count, minX, minY, maxX, maxY);
    return 0;
}

int AreaCommand(int argc, char** argv) {
    if (argc < 5) return 2;
    const unsigned long colour = Colour(argv[2]);
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    const int notX = argc > 6 ? std::atoi(argv[5]) : -1, notY = argc > 6 ? std::atoi(argv[6]) : -1;
    if (w <= 0 || h <= 0) return 2;
    Display* display = Open();
    const int screen = DefaultScreen(display);
    const int sw = DisplayWidth(display, screen), sh = DisplayHeight(display, screen);
    XImage* image = ScreenImage(display);
    if (image == nullptr) return 2;
    const Colours colours(image);
    // Summed-area table of the pixels of another colour: an area is clear when its sum is 0.
    std::vector<long> sums(static_cast<std::size_t>(sw + 1) * static_cast<std::size_t>(sh + 1), 0);
    const auto at = [&](int x, int y) -> long& {
        return sums[static_cast<std::size_t>(y) * static_cast<std::size_t>(sw + 1) + static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            const unsigned long rgb = colours.Rgb(XGetPixel(image, x, y));
            at(x + 1, y + 1) = (rgb != colour) + at(x, y + 1) + at(x + 1, y) - at(x, y);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    for (int y = 0; y + h <= sh; ++y) {
        for (int x = 0; x + w <= sw; ++x) {
            if (x + w / 2 == notX && y + h / 2 == notY) continue;
            if (at(x + w, y + h) - at(x, y + h) - at(x + w, y) + at(x, y) == 0) {
                std::printf("%d %d\n", x + w / 2, y + h / 2);
                return 0;
            }
        }
    }
    return 1;
}

int GrabCommand(int argc, char** argv) {
    if (argc < 3) return 2;
    Display* display = Open();
    XImage* image = ScreenImage(display);
    if (image == nullptr) return 2;
    const Colours colours(image);
    std::string data = "P6\n" + std::to_string(image->width) + " " + std::to_string(image->height) + "\n255\n";
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long rgb = colours.Rgb(XGetPixel(image, x, y));
            data += static_cast<char>(rgb >> 16);
            data += static_cast<char>(rgb >> 8);
            data += static_cast<char>(rgb);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    std::ofstream out(argv[2], std::ios::binary);
    out << data;
    return out.good() ? 0 : 2;
}

// A binary PPM of 8 bits a channel: the header's width and height, then the pixel bytes.
bool ReadPpm(const char* path, int& width, int& height, std::string& pixels) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255) return false;
    in.get();  // the one white space before the pixels
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, '\0');
    return static_cast<bool>(in.read(pixels.data(), static_cast<std::streamsize>(pixels.size())));
}

int MatchCommand(int argc, char** argv) {
    if (argc < 5) return 2;
    const int tolerance = std::atoi(argv[2]);
    int width = 0, height = 0;
    std::string screen;
    if (!ReadPpm(argv[3], width, height, screen)) return 2;
    for (int i = 4; i < argc; ++i) {
        int w = 0, h = 0;
        std::string frame;
        if (!ReadPpm(argv[i], w, h, frame)) return 2;
        if (w != width || h != height) continue;
        bool same = true;
        for (std::size_t k = 0; k < screen.size() && same; ++k) {
            same = std::abs(static_cast<unsigned char>(screen[k]) - static_cast<unsigned char>(frame[k])) <= tolerance;
        }
        if (same) {
            std::printf("%d\n", i - 4);
            return 0;
        }
    }
    return 1;
}

int AlphaCommand(int argc, char** argv) {
    if (argc < 3) return 2;
    Display* display = Open();
    const Window window = std::strtoul(argv[2], nullptr, 0);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.depth != 32) return 2;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 2;
    long translucent = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) translucent += (XGetPixel(image, x, y) >> 24) != 0xFF;
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    std::printf("%ld\n", translucent);
    return 0;
}

// Asks the window manager to keep a window above others (_NET_WM_STATE_ABOVE), as a program that
// opens a window "always on top" does.
int AboveCommand(int argc, char** argv) {
    if (argc < 3) return 2;
    Display* display = Open();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(argv[2], nullptr, 0);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    event.xclient.data.l[3] = 1;  // an application's request
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

// Holds the whole server (XGrabServer), as a locker does while it retries its grabs: every other
// client's request waits. Prints "held", lets go on SIGTERM.
int HoldCommand() {
    const int signals = SignalDescriptor();
    Display* display = Open();
    XGrabServer(display);
    XSync(display, False);
    std::printf("held\n");
    std::fflush(stdout);
    return Serve(display, signals, [] {}, [](const XEvent&) {});
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "window") return WindowCommand(argc, argv);
    if (command == "host") return HostCommand(argc, argv);
    if (command == "overlay") return OverlayCommand(argc, argv);
    if (command == "cursor") return CursorCommand();
    if (command == "close") return CloseCommand(argc, argv);
    if (command == "pointer") return PointerCommand(argc, argv);
    if (command == "click") return ClickCommand(argc, argv);
    if (command == "pixels") return PixelsCommand(argc, argv);
    if (command == "area") return AreaCommand(argc, argv);
    if (command == "grab") return GrabCommand(argc, argv);
    if (command == "match") return MatchCommand(argc, argv);
    if (command == "alpha") return AlphaCommand(argc, argv);
    if (command == "above") return AboveCommand(argc, argv);
    if (command == "hold") return HoldCommand();
    std::fprintf(stderr, "usage: x11probe window|host|cursor|close|pointer|click|pixels|area|grab|match|alpha|above|hold ...\n");
    return 2;
}
