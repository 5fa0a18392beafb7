// The covers for the form framework's cover set: a surface in the sky's colour on each output but
// the scene's. A cover's handle is a number of ours, so that a cover whose surface had to go (the
// scene took its output, or the compositor took the surface away) stays a valid name.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CoverHandles.h"
#include "Outputs.h"
#include "ShellSurface.h"
#include "ShmBuffer.h"
#include "Unit1.h"
#include "forms/CoverSet.h"

namespace zerpo::wayland {

class Covers : private CoverBackend, private ShellSurface::Events {
public:
    // What the covers need of the show around them.
    class Host {
    public:
        // Runs a call into the form under the show's guard for handler errors.
        virtual void Guard(const std::function<void()>& call) = 0;
        // Where the pointer is in the layout; none before it was seen.
        virtual std::optional<TPoint> PointerPlace() = 0;
        virtual bool SceneOn(const Output& output) const = 0;
        // One of our surfaces is about to go (the pointer or the keyboard may be on it).
        virtual void SurfaceGoing(const ShellSurface& surface) = 0;
        // The compositor took a cover's surface away: its output is going.
        virtual void CoverClosed() = 0;
        virtual void CloseRequested() = 0;

    protected:
        ~Host() = default;
    };

    Covers(const Shell& shell, wl_shm* shm, Outputs& outputs, TForm1& scene, Host& host);
    ~Covers() override;

    // Makes, moves or destroys covers to match the outputs (see CoverSet::Update).
    void Update(const std::vector<TRect>& monitors, const TRect& scene, double sceneScale);
    // Brings the covers to the sky's colour, in the pass that presents the scene's frame.
    void Present() { set_->Present(); }
    // The cover whose surface this is; null when none.
    ShellSurface* Find(wl_surface* surface);
    // Gives the output up for the scene: its cover (if any) loses its surface.
    void Vacate(const Output& output);
    // The pointer moved over a cover (its own logical coordinates), or anywhere else.
    void MovedOver(const ShellSurface& cover, TPoint at, TShiftState shift);
    void MovedElsewhere() { set_->MovedElsewhere(); }

private:
    struct Cover {
        std::unique_ptr<ShellSurface> surface;  // none while its output is not ours to cover
        std::unique_ptr<ShmBuffer> picture;
        TColor wanted = clBlack;  // the colour it is to show once configured
    };

    CoverHandle Create(const TRect& area, TColor color) override;
    void Place(CoverHandle cover, const TRect& area) override;
    void Fill(CoverHandle cover, TColor color) override;
    void Destroy(CoverHandle cover) override;
    std::optional<TPoint> PointerPosition() override { return host_.PointerPlace(); }

    void Configured(ShellSurface& surface, bool changed) override;
    void Closed(ShellSurface& surface) override;
    void CloseRequested() override { host_.CloseRequested(); }
    void PreferredScaleChanged(ShellSurface&, std::uint32_t) override {}

    Output* OutputAt(const TRect& area);
    void Give(Cover& cover, Output& output);
    void TakeSurface(Cover& cover);
    Cover* CoverOf(const ShellSurface& surface);
    void Paint(Cover& cover);

    Shell shell_;
    wl_shm* shm_;
    Outputs& outputs_;
    TForm1& scene_;
    Host& host_;
    CoverHandles<Cover> handles_;
    std::unique_ptr<CoverSet> set_;  // destroyed first: it destroys its covers through us
};

}  // namespace zerpo::wayland
