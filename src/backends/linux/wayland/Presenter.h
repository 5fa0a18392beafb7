// The scene's frames on its surface: two shared-memory buffers drawn in turn, each brought up to the
// last frame before the scene's changes are composed into it, only those changes damaged, and one
// frame at a time, when the compositor's frame callback says the last was used.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "BufferRepair.h"
#include "OutputLayout.h"
#include "ShmBuffer.h"
#include "Unit1.h"
#include "viewporter-client-protocol.h"

namespace zerpo::wayland {

class Presenter {
public:
    explicit Presenter(wl_shm* shm) : shm_(shm) {}

    const BufferPlan& Plan() const { return plan_; }
    // Whether a frame of the current plan was presented.
    bool Shown() const { return shown_; }
    // Takes a new plan for the surface of `logical` size: buffers made anew, the next frame whole.
    void Replan(wl_surface* surface, wp_viewport* viewport, std::int32_t logicalWidth, std::int32_t logicalHeight,
                const BufferPlan& plan);
    // Draws the scene's changes into a free buffer and commits it, unless the compositor has not
    // used the last frame yet, or nothing changed. `beforeCommit` runs just before the commit.
    void Present(wl_surface* surface, TForm1& scene, const std::function<void(const std::function<void()>&)>& guard,
                 const std::function<void()>& beforeCommit);
    // The surface goes: its buffers and its frame callback with it.
    void Drop();

private:
    std::size_t FreeBuffer();  // kNone when both are held
    static void OnFrameDone(void* data, wl_callback*, std::uint32_t);
    static constexpr wl_callback_listener kFrameListener{.done = OnFrameDone};
    static constexpr std::size_t kNone = BufferRepair::kBuffers;

    wl_shm* shm_;
    BufferPlan plan_;
    std::array<std::unique_ptr<ShmBuffer>, BufferRepair::kBuffers> buffers_;
    BufferRepair repair_;
    bool whole_ = true;
    bool shown_ = false;
    Owned<wl_callback> frame_;
};

}  // namespace zerpo::wayland
