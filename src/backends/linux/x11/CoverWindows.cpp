// The covers are SDL windows that no window manager handles (override-redirect, as tooltips are):
// never framed, never given the focus, in no task bar. The X server fills them with their
// background pixel, so they hold no frame buffer. Our own connection hears of monitor changes
// (RandR) and of other programs' ordinary windows put over a cover, which is then put back over
// them (never over a window no window manager handles: a locker's stays above). The scene's area is
// read from the server, where the window manager put it, and read again whenever SDL reports the
// scene moved or resized.
#include "CoverWindows.h"

#include "KeyMap.h"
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

CoverWindows::CoverWindows(SceneWindow& scene, x11::EventPump& pump, ErrorReport onError)
    : scene_(scene), onError_(std::move(onError)), pump_(pump),
      set_(*this, scene.Scene(), [this](const std::function<void()>& call) { GuardedCall(onError_, call); }) {
    // SDL would hand the pointer to the window with the keyboard focus, the scene's, at a press
    // on a cover: the crossing to and fro would reach the scene as movements that never were.
    // The window system's own hold on the pointer from press to release is enough.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    listening_ = pump_.Listen([this](const XEvent& event) { OnX11Event(event); });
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
    pump_.Forget(listening_);
    if (randr_) {
        Display* display = x11::Connection();
        XRRSelectInput(display, DefaultRootWindow(display), 0);
        XFlush(display);
    }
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

// Where the scene is now, as the server has it: SDL's own record can still hold the place it
// asked for, before the window manager placed the window elsewhere.
TRect CoverWindows::SceneArea() {
    Display* display = nullptr;
    Window xid = None;
    if (X11WindowOf(scene_.SdlWindow(), display, xid)) {
        x11::ErrorTrap trap(display);
        XWindowAttributes a{};
        int x = 0, y = 0;
        Window child = None;
        if (XGetWindowAttributes(display, xid, &a) &&
            XTranslateCoordinates(display, xid, a.root, 0, 0, &x, &y, &child) && trap.Sync() == 0) {
            return TRect::FromBox(x, y, a.width, a.height);
        }
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(scene_.SdlWindow(), &x, &y);
    SDL_GetWindowSize(scene_.SdlWindow(), &w, &h);
    return TRect::FromBox(x, y, w, h);
}

void CoverWindows::Update() {
    if (!set_.Update(Monitors(), SceneArea())) return;
    scene_.Motions().Appeared(SDL_GetTicks64());
    // A new window has the root's pointer shape until SDL sets its own on every window again.
    SDL_SetCursor(nullptr);
    if (Display* display = x11::Connection(); display != nullptr && !x11::WindowManagerRunning(display)) {
        SDL_SetWindowInputFocus(scene_.SdlWindow());
    }
}

CoverHandle CoverWindows::Create(const TRect& area, TColor color) {
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                         SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_TOOLTIP;
    SDL_Window* window =
        SDL_CreateWindow(Scene().Caption.c_str(), area.Left, area.Top, area.Width(), area.Height(), flags);
    if (window == nullptr) return 0;
    Display* display = nullptr;
    Window xid = None;
    if (X11WindowOf(window, display, xid)) {
        XSetWindowBackground(display, xid, PixelOf(display, xid, color));
        XSync(display, False);  // the window exists for our own connection too
        if (Display* own = x11::Connection()) {
            x11::ErrorTrap trap(own);
            XSelectInput(own, xid, VisibilityChangeMask);
        }
    }
    SDL_ShowWindow(window);
    shownAt_[SDL_GetWindowID(window)] = SDL_GetTicks64();
    return SDL_GetWindowID(window);
}

void CoverWindows::Place(CoverHandle cover, const TRect& area) {
    if (SDL_Window* window = SDL_GetWindowFromID(static_cast<Uint32>(cover))) {
        SDL_SetWindowPosition(window, area.Left, area.Top);
        SDL_SetWindowSize(window, area.Width(), area.Height());
        shownAt_[static_cast<Uint32>(cover)] = SDL_GetTicks64();
    }
}

void CoverWindows::Fill(CoverHandle cover, TColor color) {
    Display* display = nullptr;
    Window xid = None;
    if (!X11WindowOf(SDL_GetWindowFromID(static_cast<Uint32>(cover)), display, xid)) return;
    XSetWindowBackground(display, xid, PixelOf(display, xid, color));
    XClearWindow(display, xid);
    XFlush(display);
}

void CoverWindows::Destroy(CoverHandle cover) {
    shownAt_.erase(static_cast<Uint32>(cover));
    SDL_DestroyWindow(SDL_GetWindowFromID(static_cast<Uint32>(cover)));
}

std::optional<TPoint> CoverWindows::PointerPosition() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return TPoint{x, y};
}

bool CoverWindows::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_DISPLAYEVENT:
        scene_.Motions().ScreensChanged(SDL_GetTicks64());
        Update();
        return true;
    case SDL_MOUSEMOTION:
        if (set_.IsCover(event.motion.windowID)) {
            // The server moves the pointer off a monitor that went: not the user.
            int left = 0, top = 0;
            SDL_GetWindowPosition(SDL_GetWindowFromID(event.motion.windowID), &left, &top);
            if (!scene_.Motions().Accept(TPoint{left + event.motion.x, top + event.motion.y}, SDL_GetTicks64())) {
                return true;
            }
        }
        if (set_.MovedOver(event.motion.windowID, TPoint{event.motion.x, event.motion.y},
                           ShiftStateOf(SDL_GetModState(), event.motion.state))) {
            return true;
        }
        set_.MovedElsewhere();
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Covers never take the focus from the scene, but where nothing manages the windows a
        // cover may have it: its keys are the scene's.
        if (!set_.IsCover(event.key.windowID)) return false;
        scene_.Handle(event);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return set_.IsCover(event.button.windowID);  // presses on the sky do nothing
    case SDL_MOUSEWHEEL:
        return set_.IsCover(event.wheel.windowID);
    case SDL_WINDOWEVENT:
        if (event.window.windowID == scene_.Id()) {
            // The window manager placed, moved or resized the scene: the covers follow.
            if (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN) {
                Update();
            }
            return false;
        }
        if (event.window.event == SDL_WINDOWEVENT_ENTER) {
            // A cover that has just appeared under the pointer: what XWayland reports next is
            // where the pointer stood (at a stale place first), not the user moving it.
            const auto shown = shownAt_.find(event.window.windowID);
            const Uint64 now = SDL_GetTicks64();
            if (shown != shownAt_.end() && now - shown->second <= MotionFilter::kLongestMs) scene_.Motions().Appeared(now);
        }
        return set_.IsCover(event.window.windowID);
    default:
        return false;
    }
}

void CoverWindows::OnX11Event(const XEvent& event) {
    if (randr_ && (event.type == randrEventBase_ + RRScreenChangeNotify || event.type == randrEventBase_ + RRNotify)) {
        XEvent copy = event;  // Xlib's update takes a pointer it may write through
        XRRUpdateConfiguration(&copy);
        monitorsChanged_ = true;
    } else if (event.type == VisibilityNotify && event.xvisibility.state != VisibilityUnobscured) {
        obscured_ = true;
    }
}

void CoverWindows::Poll() {
    Display* display = x11::Connection();
    if (display == nullptr) return;
    pump_.Drain();
    const bool changed = monitorsChanged_;
    monitorsChanged_ = false;
    if (changed) {
        scene_.Motions().ScreensChanged(SDL_GetTicks64());
        Update();
    }
    const Uint64 now = SDL_GetTicks64();
    if (obscured_ && now - lastRaise_ >= kRaiseIntervalMs) {
        obscured_ = false;
        lastRaise_ = now;
        Display* sdlDisplay = nullptr;
        Window xid = None;
        // Just above another program's ordinary window that came over it, and so still below a
        // window no window manager handles (a locker's), which stays on top.
        for (CoverHandle c : set_.Handles()) {
            if (!X11WindowOf(SDL_GetWindowFromID(static_cast<Uint32>(c)), sdlDisplay, xid)) continue;
            const x11::WindowsAbove above = x11::WindowsOver(display, xid);
            if (above.highestOrdinary == None) continue;
            XWindowChanges changes{};
            changes.sibling = above.highestOrdinary;
            changes.stack_mode = Above;
            x11::ErrorTrap trap(display);
            XConfigureWindow(display, xid, CWSibling | CWStackMode, &changes);
        }
        XFlush(display);
    }
}

}  // namespace zerpo
