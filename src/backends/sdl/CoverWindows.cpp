// The covers are SDL windows that no window manager handles (override-redirect, as tooltips are):
// never framed, never given the focus, in no task bar. The X server fills them with their
// background pixel, so they hold no frame buffer. Our own connection hears of monitor changes
// (RandR) and of other windows put over a cover, which is then raised again.
#include "CoverWindows.h"

#include "KeyMap.h"
#include "forms/MonitorCovers.h"
#include "WindowManager.h"
#include "X11Support.h"  // after the core headers: Xlib macros
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

namespace zerpo {
namespace {

// A cover raised again and again (another program raising its own window there) must not keep the
// loop busy.
constexpr Uint64 kRaiseIntervalMs = 250;

bool X11WindowOf(SDL_Window* window, Display*& display, Window& xid) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xid = info.info.x11.window;
    return true;
}

unsigned long Channel(unsigned long mask, unsigned value) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long max = mask >> shift;
    return ((value * max + 127) / 255) << shift;
}

// The pixel value of a colour in a window's visual.
unsigned long PixelOf(Display* display, Window window, TColor color) {
    const unsigned r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, window, &a)) return BlackPixel(display, DefaultScreen(display));
    // SDL prefers a DirectColor visual where there is one and loads its colour map with a straight
    // ramp, so there the pixel is made up as in TrueColor.
    if (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) {
        return Channel(a.visual->red_mask, r) | Channel(a.visual->green_mask, g) | Channel(a.visual->blue_mask, b);
    }
    XColor c{};
    c.red = static_cast<unsigned short>(r * 257);
    c.green = static_cast<unsigned short>(g * 257);
    c.blue = static_cast<unsigned short>(b * 257);
    if (XAllocColor(display, a.colormap, &c)) return c.pixel;
    return BlackPixel(display, DefaultScreen(display));
}

}  // namespace

CoverWindows::CoverWindows(SceneWindow& scene, SceneWindow::ErrorSink onError)
    : scene_(scene), onError_(std::move(onError)), color_(scene.Scene().Color()) {
    // SDL would hand the pointer to the window with the keyboard focus, the scene's, at a press
    // on a cover: the crossing to and fro would reach the scene as movements that never were.
    // The window system's own hold on the pointer from press to release is enough.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    if (Display* display = x11::Connection()) {
        int errorBase = 0, major = 0, minor = 0;
        // Monitors as RandR 1.5 lists them; SDL's list misses outputs switched off or moved.
        if (XRRQueryExtension(display, &randrEventBase_, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
            (major > 1 || (major == 1 && minor >= 5))) {
            randr_ = true;
            XRRSelectInput(display, DefaultRootWindow(display),
                           RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
            XFlush(display);
        }
    }
    Update();
}

CoverWindows::~CoverWindows() {
    for (Cover& c : covers_) SDL_DestroyWindow(c.window);
    if (randr_) {
        Display* display = x11::Connection();
        XRRSelectInput(display, DefaultRootWindow(display), 0);
        XFlush(display);
    }
}

CoverWindows::Cover* CoverWindows::Find(Uint32 id) {
    for (Cover& c : covers_) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

std::vector<TRect> CoverWindows::Monitors() {
    std::vector<TRect> monitors;
    if (randr_) {
        Display* display = x11::Connection();
        int count = 0;
        if (XRRMonitorInfo* m = XRRGetMonitors(display, DefaultRootWindow(display), True, &count)) {
            for (int i = 0; i < count; ++i) monitors.push_back(TRect::FromBox(m[i].x, m[i].y, m[i].width, m[i].height));
            XRRFreeMonitors(m);
        }
        if (!monitors.empty()) return monitors;
    }
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) monitors.push_back(TRect::FromBox(r.x, r.y, r.w, r.h));
    }
    return monitors;
}

TRect CoverWindows::SceneArea() {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(scene_.SdlWindow(), &x, &y);
    SDL_GetWindowSize(scene_.SdlWindow(), &w, &h);
    return TRect::FromBox(x, y, w, h);
}

void CoverWindows::Update() {
    const std::vector<TRect> wanted = CoverAreas(Monitors(), SceneArea());
    std::vector<TRect> current;
    for (const Cover& c : covers_) current.push_back(c.area);
    const std::vector<int> assigned = AssignCovers(current, wanted);

    std::vector<Cover> next;
    std::vector<bool> kept(covers_.size(), false);
    bool appeared = false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const TRect& area = wanted[i];
        if (assigned[i] >= 0) {
            Cover c = covers_[static_cast<std::size_t>(assigned[i])];
            kept[static_cast<std::size_t>(assigned[i])] = true;
            if (!(c.area == area)) {
                SDL_SetWindowPosition(c.window, area.Left, area.Top);
                SDL_SetWindowSize(c.window, area.Width(), area.Height());
                c.area = area;
                appeared = true;
            }
            next.push_back(c);
        } else {
            Cover c;
            // A monitor left uncovered is no reason to end the show.
            if (Make(c, area)) {
                next.push_back(c);
                appeared = true;
            }
        }
    }
    for (std::size_t i = 0; i < covers_.size(); ++i) {
        if (!kept[i]) SDL_DestroyWindow(covers_[i].window);
    }
    covers_ = std::move(next);
    if (!appeared) return;
    // A new window has the root's pointer shape until SDL sets its own on every window again.
    SDL_SetCursor(nullptr);
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    resting_ = TPoint{x, y};
    if (Display* display = x11::Connection(); display != nullptr && !x11::WindowManagerRunning(display)) {
        SDL_SetWindowInputFocus(scene_.SdlWindow());
    }
}

bool CoverWindows::Make(Cover& cover, const TRect& area) {
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                         SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_TOOLTIP;
    cover.window = SDL_CreateWindow(Scene().Caption.c_str(), area.Left, area.Top, area.Width(), area.Height(), flags);
    if (cover.window == nullptr) return false;
    cover.id = SDL_GetWindowID(cover.window);
    cover.area = area;
    Display* display = nullptr;
    Window xid = None;
    if (X11WindowOf(cover.window, display, xid)) {
        cover.xid = xid;
        XSetWindowBackground(display, xid, PixelOf(display, xid, color_));
        XSync(display, False);  // the window exists for our own connection too
        if (Display* own = x11::Connection()) {
            x11::ErrorTrap trap(own);
            XSelectInput(own, xid, VisibilityChangeMask);
        }
    }
    SDL_ShowWindow(cover.window);
    return true;
}

void CoverWindows::Fill(Cover& cover) {
    Display* display = nullptr;
    Window xid = None;
    if (!X11WindowOf(cover.window, display, xid)) return;
    XSetWindowBackground(display, xid, PixelOf(display, xid, color_));
    XClearWindow(display, xid);
    XFlush(display);
}

bool CoverWindows::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_DISPLAYEVENT:
        Update();
        return true;
    case SDL_MOUSEMOTION: {
        const Cover* c = Find(event.motion.windowID);
        if (c == nullptr) {
            resting_.reset();
            return false;
        }
        const TPoint at{c->area.Left + event.motion.x, c->area.Top + event.motion.y};
        if (resting_ && resting_->X == at.X && resting_->Y == at.Y) return true;
        resting_.reset();
        // The open sky around the scene, in the scene's client coordinates.
        int sceneX = 0, sceneY = 0;
        SDL_GetWindowPosition(scene_.SdlWindow(), &sceneX, &sceneY);
        const TShiftState shift = ShiftStateOf(SDL_GetModState(), event.motion.state);
        GuardedCall(onError_, [&] { Scene().DispatchSkyMouseMove(at.X - sceneX, at.Y - sceneY, shift); });
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Covers never take the focus from the scene, but where nothing manages the windows a
        // cover may have it: its keys are the scene's.
        if (Find(event.key.windowID) == nullptr) return false;
        scene_.Handle(event);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return Find(event.button.windowID) != nullptr;  // presses on the sky do nothing
    case SDL_MOUSEWHEEL:
        return Find(event.wheel.windowID) != nullptr;
    case SDL_WINDOWEVENT:
        return Find(event.window.windowID) != nullptr;
    default:
        return false;
    }
}

void CoverWindows::Poll() {
    Display* display = x11::Connection();
    if (display == nullptr) return;
    bool changed = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (randr_ && (event.type == randrEventBase_ + RRScreenChangeNotify ||
                       event.type == randrEventBase_ + RRNotify)) {
            XRRUpdateConfiguration(&event);
            changed = true;
        } else if (event.type == VisibilityNotify && event.xvisibility.state != VisibilityUnobscured) {
            obscured_ = true;
        }
    }
    if (changed) Update();
    const Uint64 now = SDL_GetTicks64();
    if (obscured_ && now - lastRaise_ >= kRaiseIntervalMs) {
        obscured_ = false;
        lastRaise_ = now;
        for (const Cover& c : covers_) {
            if (c.xid != None) XRaiseWindow(display, c.xid);
        }
        XFlush(display);
    }
}

void CoverWindows::Present() {
    const TColor color = Scene().Color();
    if (color == color_) return;
    color_ = color;
    for (Cover& c : covers_) Fill(c);
}

}  // namespace zerpo
