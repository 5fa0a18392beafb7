// The scene's window: an SDL window, top-level over the primary screen or a child of a host's
// window (the preview pane, a screen saver's window, the desktop), that turns SDL events into the
// form's dispatch calls, runs the form's timers and presents the rectangles the form recomposed.
#pragma once
#include <optional>
#include <SDL.h>

#include <cstdint>
#include <functional>

#include "EventPump.h"
#include "Unit1.h"
#include "forms/FrameBuffer.h"
#include "forms/Exceptions.h"
#include "forms/MotionFilter.h"
#include "forms/HandlerGuard.h"
#include "forms/TimerSchedule.h"

struct _XDisplay;

namespace zerpo {

// What the parent of a child scene is.
enum class Embedding {
    PreviewPane,  // a preview pane: the scene is placed once
    HostWindow,   // a screen saver's window: the scene fills it and follows its size
    Desktop,      // the root or virtual root: the same, below every other window
};

class SceneWindow {
public:
    // Makes the window, hidden, at the form's size. Throws EOSError when the window system
    // refuses (no display, or a parent that names no window able to take a child). `embedding`
    // matters only for a child.
    SceneWindow(TForm1& scene, std::int32_t previewParent, Embedding embedding, bool skipTaskbar,
                x11::EventPump& pump, ErrorReport onError);
    ~SceneWindow();
    SceneWindow(const SceneWindow&) = delete;
    SceneWindow& operator=(const SceneWindow&) = delete;

    TForm1& Scene() { return scene_; }
    Uint32 Id() const { return id_; }
    SDL_Window* SdlWindow() const { return window_; }
    // Over the primary screen, not inside a host's window.
    bool TopLevel() const { return child_ == 0; }

    // Fills the primary screen (top-level) or the pane's client area (child) and shows.
    void ShowMaximized();
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    void Hide();
    // Makes a shown top-level scene the active window again (after a box took the focus).
    void Activate();

    // One SDL event addressed to this window.
    void Handle(const SDL_Event& event);
    // Runs the form's timers that are due; returns when to look again (SDL ticks).
    Uint64 RunTimers(Uint64 now) { return timers_.RunDue(now, onError_); }
    // Recomposes what changed and presents it.
    void Present();
    // The host destroyed the pane, and our child window with it.
    bool Gone();
    // A child that follows its parent takes the parent's latest size.
    void FollowParent();

    // Which motions are the user's, for the scene and the covers alike (screen coordinates).
    MotionFilter& Motions() { return motions_; }

private:
    void ReportSize();
    void LeaveFullScreen();
    // What our own connection heard about our child and its parent.
    void OnX11Event(const _XEvent& event);
    // Gives the server's background the sky's colour once the sky has changed (the catch turns
    // it navy), so that an expose is painted in the sky's colour, not in the one of the start.
    void FollowSky();

    TForm1& scene_;
    ErrorReport onError_;
    x11::EventPump& pump_;
    x11::EventPump::Token listening_ = 0;
    SDL_Window* window_ = nullptr;
    Uint32 id_ = 0;
    unsigned long child_ = 0;  // our child of the preview pane (an X window id), on our own connection
    unsigned long parent_ = 0;
    unsigned long colormap_ = 0;  // the child's own, when it has a visual other than its parent's
    Embedding embedding_ = Embedding::PreviewPane;
    bool parentChanged_ = false;  // a followed parent may have a new size
    bool gone_ = false;
    bool visible_ = false;
    bool wholeFrame_ = true;
    // The window's server background, kept in the sky's colour (none when the window's pixels are
    // in a layout the colour cannot be given in).
    _XDisplay* backgroundDisplay_ = nullptr;
    unsigned long backgroundWindow_ = 0;
    PixelLayout backgroundLayout_ = PixelLayout::Xrgb;
    std::optional<TColor> backgroundColor_;
    // The server paints the top-level window in that colour as it maps it: the first frame then
    // needs only the sprites (nothing else of a new surface is touched, nor sent).
    bool backgroundAtMapping_ = false;
    bool firstFrameOverBackground_ = false;
    bool fullScreenAtMapping_ = false;  // the state written before mapping, not through SDL
    bool appearing_ = false;  // shown, and the pointer has not been seen inside yet
    MotionFilter motions_;
    int surfaceWidth_ = -1, surfaceHeight_ = -1;
    TimerSchedule timers_;
    FrameStore converted_;  // only for surfaces of another pixel layout than the scene's
};

}  // namespace zerpo
