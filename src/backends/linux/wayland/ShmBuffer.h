// A picture in shared memory that the compositor reads: mapped for drawing into, and busy from its
// attach until the compositor releases it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Proxy.h"
#include "forms/Forms.h"

namespace zerpo::wayland {

class ShmBuffer {
public:
    // width x height pixels of `format`; throws EOSError when the system has no memory to share.
    ShmBuffer(wl_shm* shm, std::int32_t width, std::int32_t height, std::uint32_t format);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* Buffer() const { return buffer_.get(); }
    std::uint32_t* Pixels() const { return pixels_; }  // null once Unmapped
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // Drops our mapping of a picture drawn once; the compositor keeps reading its own.
    void Unmap();

    bool Busy() const { return busy_; }
    // Attached to a surface that was committed: the compositor may read it until it says otherwise.
    void Attached() { busy_ = true; }

private:
    static void OnRelease(void* data, wl_buffer*);
    static constexpr wl_buffer_listener kListener{.release = OnRelease};

    Owned<wl_buffer> buffer_;
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    std::int32_t width_, height_;
    bool busy_ = false;
};

// A picture of one colour (one pixel, for a viewport to stretch, or a whole surface where there is
// no viewporter), unmapped.
std::unique_ptr<ShmBuffer> ColourBuffer(wl_shm* shm, TColor color, std::int32_t width, std::int32_t height);

}  // namespace zerpo::wayland
