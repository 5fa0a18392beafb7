// The show's covers on X11: the windows a CoverSet asks for, in the scene's pointer shape, and
// the events that concern them (their movement, the monitors changing, the scene moved by the
// window manager) turned into calls on the set.
#pragma once
#include <map>

#include <SDL.h>

#include "SceneWindow.h"
#include "forms/CoverSet.h"
#include "forms/Geometry.h"

namespace zerpo {

class CoverWindows : private CoverBackend {
public:
    // Covers the monitors around the shown top-level `scene` at once.
    CoverWindows(SceneWindow& scene, x11::EventPump& pump, ErrorReport onError);
    ~CoverWindows() override;
    CoverWindows(const CoverWindows&) = delete;
    CoverWindows& operator=(const CoverWindows&) = delete;

    TForm1& Scene() { return scene_.Scene(); }

    // Reads the monitors and the scene's place afresh and makes, moves or removes covers to match.
    void Update();
    // Takes an SDL event if it is a cover's (or news of the displays); false for any other. News
    // of the scene's window is read and left to the scene.
    bool Handle(const SDL_Event& event);
    // Reads what our own connection heard: monitors changed, a cover obscured by another window.
    void Poll();
    // Brings the covers to the scene's colour; called where the scene presents its frame.
    void Present() { set_.Present(); }

private:
    // A cover is named by its SDL window id.
    CoverHandle Create(const TRect& area, TColor color) override;
    void Place(CoverHandle cover, const TRect& area) override;
    void Fill(CoverHandle cover, TColor color) override;
    void Destroy(CoverHandle cover) override;
    std::optional<TPoint> PointerPosition() override;

    std::vector<TRect> Monitors();
    TRect SceneArea();

    void OnX11Event(const _XEvent& event);

    SceneWindow& scene_;
    ErrorReport onError_;
    x11::EventPump& pump_;
    x11::EventPump::Token listening_ = 0;
    bool randr_ = false;
    bool monitorsChanged_ = false;
    int randrEventBase_ = 0;
    bool obscured_ = false;  // another window lies over a cover: raise the covers
    Uint64 lastRaise_ = 0;
    std::map<Uint32, Uint64> shownAt_;  // each cover's SDL window id: when it was made or moved
    CoverSet set_;  // last, so destroyed first: its covers go while the rest is still there
};

}  // namespace zerpo
