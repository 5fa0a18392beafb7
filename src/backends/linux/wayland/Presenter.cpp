// Presenting the scene's frames: see Presenter.h.
#include "Presenter.h"

#include <algorithm>

#include "forms/StartTrace.h"

namespace zerpo::wayland {

// Draws the scene into shared-memory buffers and commits them to a surface, with at most one frame
// callback outstanding. `Present` takes a free buffer, copies in what it missed from another one,
// has the scene compose its changes on top, then damages and commits. `Replan` has to come first,
// since a plan without a size makes `Present` return. `Replan` and `Drop` clear the buffers
// together with `repair_`, which knows them by index, and make the next frame whole.
void Presenter::Replan(wl_surface* surface, wp_viewport* viewport, std::int32_t logicalWidth, std::int32_t logicalHeight,
                       const BufferPlan& plan) {
    plan_ = plan;
    for (auto& b : buffers_) b.reset();
    repair_.Reset();
    shown_ = false;
    whole_ = true;
    wl_surface_set_buffer_scale(surface, plan.bufferScale);
    if (viewport != nullptr) {
        if (plan.viewport) {
            wp_viewport_set_destination(viewport, logicalWidth, logicalHeight);
        } else {
            // -1, -1 unsets the destination, so that a size left by an earlier plan no longer
            // stretches the buffer.
            wp_viewport_set_destination(viewport, -1, -1);
        }
    }
}

void Presenter::Drop() {
    for (auto& b : buffers_) b.reset();
    repair_.Reset();
    // A callback still pending here would keep `Present` returning early on the next surface.
    frame_.reset();
    shown_ = false;
    whole_ = true;
}

std::size_t Presenter::FreeBuffer() {
    // The second buffer is made only when the compositor still holds the first.
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        if (buffers_[i] && !buffers_[i]->Busy()) return i;
    }
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        if (buffers_[i]) continue;
        buffers_[i] = std::make_unique<ShmBuffer>(shm_, plan_.width, plan_.height, WL_SHM_FORMAT_XRGB8888);
        return i;
    }
    return kNone;
}

// Clearing `frame_` only lets `Present` draw again; nothing is drawn here.
void Presenter::OnFrameDone(void* data, wl_callback*, std::uint32_t) { static_cast<Presenter*>(data)->frame_.reset(); }

void Presenter::Present(wl_surface* surface, TForm1& scene, const std::function<void(const std::function<void()>&)>& guard,
                        const std::function<void()>& beforeCommit) {
    if (frame_ || plan_.width <= 0 || plan_.height <= 0) return;
    if (!whole_ && scene.Sprites().Dirty().Empty()) return;  // nothing changed: no frame
    const std::size_t i = FreeBuffer();
    if (i == kNone) return;  // both held; a release wakes the loop
    ShmBuffer& b = *buffers_[i];
    const TRect bounds{0, 0, b.Width(), b.Height()};
    const BufferRepair::Step step = repair_.Before(i, whole_, bounds);
    if (step.from) {
        // Bring this buffer up to the last frame before composing the new changes into it.
        const ShmBuffer& last = *buffers_[*step.from];
        for (const TRect& c : step.copy) {
            for (std::int32_t y = c.Top; y < c.Bottom; ++y) {
                // Offset in pixels, not bytes: at width 1920, row 2 and left 10 give 3850. It fits
                // both buffers because they are made from the same plan.
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(b.Width()) +
                                       static_cast<std::size_t>(c.Left);
                std::copy_n(last.Pixels() + at, c.Width(), b.Pixels() + at);
            }
        }
    }
    std::vector<TRect> changed;
    // `guard` has to run the function before it returns: the lambda writes the local `changed`,
    // which the repair record and the damage below use.
    guard([&] {
        changed = scene.ComposeFrame(FrameBuffer{b.Pixels(), b.Width(), b.Height(), static_cast<std::size_t>(b.Width())},
                                     step.whole);
    });
    repair_.Drawn(i, changed, step.whole, bounds);
    whole_ = false;
    beforeCommit();
    wl_surface_attach(surface, b.Buffer(), 0, 0);
    for (const TRect& d : BufferRepair::Damage(changed, step.whole, bounds)) {
        wl_surface_damage_buffer(surface, d.Left, d.Top, d.Width(), d.Height());
    }
    // Requested before the commit, because the callback belongs to the surface state that the
    // commit applies.
    frame_.reset(wl_surface_frame(surface));
    wl_callback_add_listener(frame_.get(), &kFrameListener, this);
    wl_surface_commit(surface);
    TraceFirstFrame();
    b.Attached();
    shown_ = true;
}

}  // namespace zerpo::wayland
