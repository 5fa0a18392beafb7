// The scene window on SDL's window surface: framebuffer presentation of only the rectangles the
// form recomposed, the form's timers on the loop's clock, and the child window in a host's window.
#include "SceneWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "KeyMap.h"
#include "forms/StartTrace.h"
#include "X11Support.h"  // after the core headers: Xlib macros
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace zerpo {
namespace {

EOSError OsError(int code, const std::string& reason) { return EOSError(OsErrorText(code, reason)); }

EOSError SdlError(const char* what) { return EOSError(std::string(what) + ": " + SDL_GetError()); }

// The pixel format of SDL's window surface on a window of this visual, derived as SDL 2's X11
// framebuffer derives it: unknown where SDL has none, as for 30-bit deep colour and for colour maps.
Uint32 SurfaceFormatOf(Display* display, const XVisualInfo& visual) {
    if (visual.c_class != TrueColor && visual.c_class != DirectColor) return SDL_PIXELFORMAT_UNKNOWN;
    int bits = visual.depth;
    if (bits == 24) {  // 24 bits of colour in a 32-bit (or packed 24-bit) pixel
        int count = 0;
        if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
            for (int i = 0; i < count; ++i) {
                if (formats[i].depth == 24) {
                    bits = formats[i].bits_per_pixel;
                    break;
                }
            }
            XFree(formats);
        }
    }
    const auto r = static_cast<Uint32>(visual.red_mask), g = static_cast<Uint32>(visual.green_mask),
               b = static_cast<Uint32>(visual.blue_mask);
    return SDL_MasksToPixelFormatEnum(bits, r, g, b, visual.depth == 32 ? ~(r | g | b) : 0);
}

// The description of a visual; a class of none (-1) when the server does not know it.
XVisualInfo VisualInfoOf(Display* display, Visual* visual) {
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(visual);
    wanted.c_class = -1;
    int count = 0;
    if (XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &wanted, &count)) {
        wanted = found[0];
        XFree(found);
    }
    return wanted;
}

bool Drawable(Uint32 format) { return format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(format); }

// A visual for the scene's windows where the screen's own has no window surface: 24-bit
// TrueColor, else the 32-bit one a deep-colour screen offers beside its 30-bit visuals. A screen
// of colour maps alone (8 bits) has neither.
XVisualInfo DrawableVisual(Display* display, int screen) {
    for (const int depth : {24, 32}) {
        XVisualInfo visual{};
        if (XMatchVisualInfo(display, screen, depth, TrueColor, &visual) &&
            Drawable(SurfaceFormatOf(display, visual))) {
            return visual;
        }
    }
    throw EOSError("この X 画面 (深さ " + std::to_string(DefaultDepth(display, screen)) +
                   " ビット) には描画に使える TrueColor のビジュアル (16、24、32 ビット) が"
                   "ありません");
}

TMouseButton ButtonOf(Uint8 button, bool& known) {
    known = true;
    switch (button) {
    case SDL_BUTTON_LEFT: return TMouseButton::mbLeft;
    case SDL_BUTTON_RIGHT: return TMouseButton::mbRight;
    case SDL_BUTTON_MIDDLE: return TMouseButton::mbMiddle;
    default: known = false; return TMouseButton::mbLeft;
    }
}

}  // namespace

SceneWindow::SceneWindow(TForm1& scene, std::int32_t previewParent, Embedding embedding, bool skipTaskbar,
                         x11::EventPump& pump, ErrorReport onError)
    : scene_(scene), onError_(std::move(onError)), pump_(pump), embedding_(embedding), timers_(scene, TestMinuteFromEnvironment()) {
    // Only XWayland reports a window's appearing as a burst of motions (a stale place first).
    if (Display* display = x11::Connection()) motions_.SetPromptAppearing(!x11::IsXWayland(display));
    const int w = scene.DeviceWidth(), h = scene.DeviceHeight();
    if (previewParent == 0) {
        SDL_Rect screen{0, 0, w, h};
        SDL_GetDisplayBounds(0, &screen);
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
        if (skipTaskbar) flags |= SDL_WINDOW_SKIP_TASKBAR;
        // SDL's windows take the visual its display mode reports; where it has no surface for that
        // one, we name one it has.
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || !Drawable(mode.format)) {
            Display* display = x11::Connection();
            if (display == nullptr) throw OsError(0, "X ディスプレイに接続できません");
            const XVisualInfo visual = DrawableVisual(display, DefaultScreen(display));
            SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual.visualid).c_str());
        }
        // The window system's default place: the primary screen's top-left corner.
        window_ = SDL_CreateWindow(scene.Caption.c_str(), screen.x, screen.y, w, h, flags);
        if (window_ == nullptr) throw SdlError("SDL_CreateWindow");
        // The sky at once, painted by the server on mapping, before any frame of ours. Not under
        // XWayland: a window painted as it maps is shown to the compositor earlier, and the
        // pointer's stale and real places then come too far apart to be told from the user's.
        const Uint32 format = SDL_GetWindowPixelFormat(window_);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if ((format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
            SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11 &&
            !x11::IsXWayland(info.info.x11.display)) {
            backgroundDisplay_ = info.info.x11.display;
            backgroundWindow_ = info.info.x11.window;
            backgroundLayout_ = format == SDL_PIXELFORMAT_ARGB8888 ? PixelLayout::Argb : PixelLayout::Xrgb;
            backgroundAtMapping_ = true;
            FollowSky();
        }
    } else {
        Display* display = x11::Connection();
        if (display == nullptr) throw OsError(0, "X ディスプレイに接続できません");
        // A handle is the window id's bit pattern.
        parent_ = static_cast<Window>(static_cast<std::uint32_t>(previewParent));
        {
            x11::ErrorTrap trap(display);
            XWindowAttributes parent{};
            XGetWindowAttributes(display, parent_, &parent);
            if (const int code = trap.Sync()) throw OsError(code, x11::ErrorText(display, code));
            XSetWindowAttributes attributes{};
            unsigned long mask = CWBackPixel | CWEventMask | CWOverrideRedirect;
            int depth = CopyFromParent;
            Visual* visual = CopyFromParent;
            attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
            if (parent.visual != nullptr && !Drawable(SurfaceFormatOf(display, VisualInfoOf(display, parent.visual)))) {
                // The parent's visual has no window surface: a visual of our own, which needs its
                // own colour map and border.
                const XVisualInfo own = DrawableVisual(display, XScreenNumberOfScreen(parent.screen));
                colormap_ = XCreateColormap(display, parent.root, own.visual, AllocNone);
                attributes.colormap = colormap_;
                attributes.border_pixel = 0;
                attributes.background_pixel = 0;  // black in TrueColor
                mask |= CWColormap | CWBorderPixel;
                depth = own.depth;
                visual = own.visual;
            }
            attributes.event_mask = StructureNotifyMask;  // tells us when the host destroys the pane
            // A part of a screen saver's window or of the desktop, which no window manager is to
            // frame, even where the parent is the root.
            attributes.override_redirect = embedding != Embedding::PreviewPane;
            listening_ = pump_.Listen([this](const XEvent& event) { OnX11Event(event); });
            child_ = XCreateWindow(display, parent_, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                                   depth, InputOutput, visual, mask, &attributes);
            if (const int code = trap.Sync()) {
                child_ = None;
                if (colormap_ != None) XFreeColormap(display, colormap_);
                throw OsError(code, x11::ErrorText(display, code));
            }
            // The host may resize its window (a screen's new mode); the scene follows.
            if (embedding != Embedding::PreviewPane) XSelectInput(display, parent_, StructureNotifyMask);
        }
        window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(child_));
        if (window_ == nullptr) {
            XDestroyWindow(display, child_);
            if (colormap_ != None) XFreeColormap(display, colormap_);
            XSync(display, False);
            throw SdlError("SDL_CreateWindowFrom");
        }
        SDL_SetWindowTitle(window_, scene.Caption.c_str());
        // The scene ignores input in the pane: SDL selected every input event on the window, which
        // would also keep the host's pane from seeing presses. Select only what drawing needs, so
        // input goes on to the host.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
            XSelectInput(info.info.x11.display, child_, ExposureMask | StructureNotifyMask);
            XFlush(info.info.x11.display);
        }
        // The child's server background is black until the sky's colour can be given in its pixels.
        const Uint32 format = SDL_GetWindowPixelFormat(window_);
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
            backgroundDisplay_ = display;
            backgroundWindow_ = child_;
            backgroundLayout_ = format == SDL_PIXELFORMAT_ARGB8888 ? PixelLayout::Argb : PixelLayout::Xrgb;
            FollowSky();
        }
    }
    id_ = SDL_GetWindowID(window_);
    // The timers count from the window's making.
    timers_.Start(SDL_GetTicks64());
}

SceneWindow::~SceneWindow() {
    pump_.Forget(listening_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (child_ != None) {
        Display* display = x11::Connection();
        x11::ErrorTrap trap(display);  // already gone when the host destroyed the pane
        XDestroyWindow(display, child_);
        if (colormap_ != None) XFreeColormap(display, colormap_);
    }
}

void SceneWindow::ReportSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    GuardedCall(onError_, [&] { scene_.SetDeviceSize(w, h); });
    wholeFrame_ = true;
}

void SceneWindow::ShowMaximized() {
    if (child_ != None) {
        Display* display = x11::Connection();
        x11::ErrorTrap trap(display);
        XWindowAttributes pane{};
        int w = scene_.DeviceWidth(), h = scene_.DeviceHeight();
        if (XGetWindowAttributes(display, parent_, &pane) && trap.Sync() == 0) {
            w = pane.width;
            h = pane.height;
        }
        SDL_SetWindowSize(window_, std::max(w, 1), std::max(h, 1));
        XMoveWindow(display, child_, 0, 0);
        if (embedding_ == Embedding::Desktop) {
            // Drawn as the desktop's background: the user's windows stay above it.
            XLowerWindow(display, child_);
            XMapWindow(display, child_);
        } else {
            XMapRaised(display, child_);
        }
        trap.Sync();
        visible_ = true;
        wholeFrame_ = true;
        parentChanged_ = true;  // the loop checks the size once more
        GuardedCall(onError_, [&] { scene_.SetDeviceSize(w, h); });
        return;
    }
    // The screen's size first: without a window manager the full-screen state alone changes
    // nothing. With one, the state puts the window above panels and task bars.
    SDL_Rect screen{0, 0, scene_.DeviceWidth(), scene_.DeviceHeight()};
    SDL_GetDisplayBounds(0, &screen);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    // The window is mapped full screen. SDL would ask for the state only once the window is mapped,
    // then poll for up to 100 ms for the window to move and change size, which one that already
    // covers the screen never does (and once more as it hides).
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    fullScreenAtMapping_ = SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11 &&
                           x11::MapFullScreen(info.info.x11.display, info.info.x11.window);
    if (!fullScreenAtMapping_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    appearing_ = true;
    motions_.Appeared(SDL_GetTicks64());
    firstFrameOverBackground_ = backgroundAtMapping_;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    visible_ = true;
    ReportSize();
}

void SceneWindow::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    const bool empty = width <= 0 || height <= 0;
    if (child_ != None) {
        Display* display = x11::Connection();
        x11::ErrorTrap trap(display);
        if (!empty) SDL_SetWindowSize(window_, width, height);
        XMoveWindow(display, child_, left, top);
        if (empty) XUnmapWindow(display, child_);
        else XMapWindow(display, child_);
        // SDL raises a window it resizes; the desktop's stays below the others.
        if (embedding_ == Embedding::Desktop) XLowerWindow(display, child_);
        trap.Sync();
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        if (fullScreenAtMapping_) LeaveFullScreen();
        if (empty) {
            SDL_HideWindow(window_);
        } else {
            SDL_SetWindowPosition(window_, left, top);
            SDL_SetWindowSize(window_, width, height);
            SDL_ShowWindow(window_);
        }
    }
    // A window cannot be empty on X; an empty scene is an unmapped one.
    visible_ = !empty;
    wholeFrame_ = true;
    GuardedCall(onError_, [&] { scene_.SetDeviceSize(std::max(width, 0), std::max(height, 0)); });
}

// Takes back the state the window was mapped with, as SDL asks a window manager to (without one,
// the state does nothing).
void SceneWindow::LeaveFullScreen() {
    fullScreenAtMapping_ = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = info.info.x11.window;
    message.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 0;  // _NET_WM_STATE_REMOVE
    message.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    message.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &message);
    XFlush(display);
}

void SceneWindow::Hide() {
    if (!visible_) return;
    visible_ = false;
    if (child_ != None) {
        // Not SDL_HideWindow: it waits for an UnmapNotify that a destroyed pane never sends.
        Display* display = x11::Connection();
        x11::ErrorTrap trap(display);
        XUnmapWindow(display, child_);
    } else {
        SDL_HideWindow(window_);
    }
}

void SceneWindow::Activate() {
    if (child_ == None && visible_) SDL_RaiseWindow(window_);
}

void SceneWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (visible_) ReportSize();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            wholeFrame_ = true;
            break;
        case SDL_WINDOWEVENT_ENTER:
            // When the window appears under a resting pointer, the server reports the pointer's
            // place as movements (XWayland a stale place first): none of them is the user's.
            if (appearing_) {
                appearing_ = false;
                motions_.Appeared(SDL_GetTicks64());
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            GuardedCall(onError_, [&] { scene_.Close(); });
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        GuardedCall(onError_, [&] {
            scene_.DispatchKeyDown(VirtualKeyOf(event.key.keysym),
                                   ShiftStateOf(event.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr)));
        });
        break;
    case SDL_MOUSEMOTION: {
        int left = 0, top = 0;
        if (TopLevel()) SDL_GetWindowPosition(window_, &left, &top);
        if (!motions_.Accept(TPoint{left + event.motion.x, top + event.motion.y}, SDL_GetTicks64())) break;
        GuardedCall(onError_, [&] {
            scene_.DispatchMouseMove(event.motion.x, event.motion.y, ShiftStateOf(SDL_GetModState(), event.motion.state));
        });
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool known = false;
        const TMouseButton button = ButtonOf(event.button.button, known);
        if (!known) break;
        const TShiftState shift = ShiftStateOf(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            GuardedCall(onError_, [&] { scene_.DispatchMouseDown(button, event.button.x, event.button.y, shift, event.button.timestamp); });
        } else {
            GuardedCall(onError_, [&] { scene_.DispatchMouseUp(button, event.button.x, event.button.y, shift); });
        }
        break;
    }
    default:
        break;  // the wheel and everything else: nothing
    }
}

void SceneWindow::Present() {
    if (!visible_ || gone_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // A window that can show nothing ends the show with an error, not as a black screen.
    if (surface == nullptr) throw SdlError("SDL_GetWindowSurface");
    if (surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {  // a new surface
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        wholeFrame_ = true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    FollowSky();
    std::vector<TRect> changed;
    const Uint32 format = surface->format->format;
    // The first frame after mapping, while the window shows the colour the server painted: only
    // the sprites are composed and sent, so a new full-screen surface is not written all over.
    const bool overBackground = firstFrameOverBackground_ && wholeFrame_ && backgroundColor_ == scene_.Color() &&
                                surface->w == scene_.DeviceWidth() && surface->h == scene_.DeviceHeight() &&
                                (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
    firstFrameOverBackground_ = false;
    if (overBackground) wholeFrame_ = false;
    const bool whole = wholeFrame_;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        // The usual case: the scene is composed straight into the surface that is presented.
        const FrameBuffer target{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                                 static_cast<std::size_t>(surface->pitch) / 4};
        GuardedCall(onError_, [&] {
            scene_.SetPixelLayout(format == SDL_PIXELFORMAT_ARGB8888 ? PixelLayout::Argb : PixelLayout::Xrgb);
            if (overBackground) {
                changed = scene_.ComposeSpritesOnly(target);
            } else {
                changed = scene_.ComposeFrame(target, whole);
            }
        });
    } else {
        // Other depths: composed apart, then converted into the surface.
        GuardedCall(onError_, [&] {
            scene_.SetPixelLayout(PixelLayout::Xrgb);
            if (converted_.Width() != surface->w || converted_.Height() != surface->h) converted_.Resize(surface->w, surface->h);
            changed = scene_.ComposeFrame(converted_.Buffer(), whole);
        });
        for (const TRect& r : changed) {
            const TRect c = r.Intersection(TRect{0, 0, surface->w, surface->h});
            if (c.Empty()) continue;
            const std::uint32_t* src = converted_.Pixels() +
                                       static_cast<std::size_t>(c.Top) * static_cast<std::size_t>(converted_.Width()) +
                                       static_cast<std::size_t>(c.Left);
            auto* dst = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(c.Top) * surface->pitch +
                        static_cast<std::ptrdiff_t>(c.Left) * surface->format->BytesPerPixel;
            SDL_ConvertPixels(c.Width(), c.Height(), SDL_PIXELFORMAT_RGB888, src, converted_.Width() * 4,
                              surface->format->format, dst, surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) {
        SDL_UpdateWindowSurface(window_);
        wholeFrame_ = false;
        TraceFirstFrame();
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(changed.size());
    for (const TRect& r : changed) {
        const TRect c = r.Intersection(TRect{0, 0, surface->w, surface->h});
        if (!c.Empty()) rects.push_back(SDL_Rect{c.Left, c.Top, c.Width(), c.Height()});
    }
    if (!rects.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        TraceFirstFrame();
    }
}

void SceneWindow::FollowSky() {
    if (backgroundDisplay_ == nullptr || backgroundColor_ == scene_.Color()) return;
    // Sent with the frame's own requests; the window is not repainted by it, only later exposes.
    XSetWindowBackground(backgroundDisplay_, backgroundWindow_, PixelOf(scene_.Color(), backgroundLayout_));
    XFlush(backgroundDisplay_);
    backgroundColor_ = scene_.Color();
}

void SceneWindow::OnX11Event(const XEvent& event) {
    if (event.type == DestroyNotify && event.xdestroywindow.window == child_) gone_ = true;
    if (event.type == ConfigureNotify && event.xconfigure.window == parent_) parentChanged_ = true;
}

bool SceneWindow::Gone() {
    if (child_ == None || gone_) return gone_;
    pump_.Drain();
    return gone_;
}

void SceneWindow::FollowParent() {
    if (child_ == None || embedding_ == Embedding::PreviewPane || !visible_ || gone_) return;
    pump_.Drain();
    if (!parentChanged_ || gone_) return;
    parentChanged_ = false;
    // The parent's size now, not an event's: a burst of changes ends in one resize.
    Display* display = x11::Connection();
    XWindowAttributes parent{};
    {
        x11::ErrorTrap trap(display);
        if (!XGetWindowAttributes(display, parent_, &parent) || trap.Sync() != 0) return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Device pixels on both sides: the window's, the parent's and the form's drawing area.
    if (parent.width != w || parent.height != h || parent.width != scene_.DeviceWidth() ||
        parent.height != scene_.DeviceHeight()) {
        SetBounds(0, 0, parent.width, parent.height);
    }
}

}  // namespace zerpo
