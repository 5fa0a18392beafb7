// The show's covers on X11: a plain window over every monitor the scene does not fill, in the
// scene's colour and pointer shape, that passes the pointer's movement on to the scene as movement
// over the open sky and follows the monitors as they come, go and move.
#pragma once
#include <SDL.h>

#include <optional>
#include <vector>

#include "SceneWindow.h"
#include "forms/Geometry.h"

namespace zerpo {

class CoverWindows {
public:
    // Covers the monitors around the shown top-level `scene` at once.
    CoverWindows(SceneWindow& scene, SceneWindow::ErrorSink onError);
    ~CoverWindows();
    CoverWindows(const CoverWindows&) = delete;
    CoverWindows& operator=(const CoverWindows&) = delete;

    TForm1& Scene() { return scene_.Scene(); }

    // Reads the monitors afresh and makes, moves or removes covers to match.
    void Update();
    // Takes an SDL event if it is a cover's (or news of the displays); false for any other.
    bool Handle(const SDL_Event& event);
    // Reads what our own connection heard: monitors changed, a cover obscured by another window.
    void Poll();
    // Brings the covers to the scene's colour; called where the scene presents its frame.
    void Present();

private:
    struct Cover {
        SDL_Window* window = nullptr;
        Uint32 id = 0;
        unsigned long xid = 0;  // its X window
        TRect area;
        Uint64 shownAt = 0;  // made or moved (SDL ticks)
    };

    Cover* Find(Uint32 id);
    std::vector<TRect> Monitors();
    TRect SceneArea();
    bool Make(Cover& cover, const TRect& area);
    void Fill(Cover& cover);

    SceneWindow& scene_;
    SceneWindow::ErrorSink onError_;
    std::vector<Cover> covers_;
    TColor color_ = clBlack;
    bool randr_ = false;
    int randrEventBase_ = 0;
    bool obscured_ = false;  // another window lies over a cover: raise the covers
    Uint64 lastRaise_ = 0;
    // Where the pointer rested when a cover last appeared or moved: X tells a window that comes
    // under a resting pointer of it as a movement, and that is none of the user's.
    std::optional<TPoint> resting_;
};

}  // namespace zerpo
