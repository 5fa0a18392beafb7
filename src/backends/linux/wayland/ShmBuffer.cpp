// Shared-memory buffers: see ShmBuffer.h.
#include "ShmBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "forms/Exceptions.h"
#include "forms/FrameBuffer.h"

namespace zerpo::wayland {
namespace {

EOSError SystemError(const std::string& what) { return EOSError(what + ": " + std::strerror(errno)); }

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, std::int32_t width, std::int32_t height, std::uint32_t format)
    : width_(width), height_(height) {
    bytes_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    const int fd = memfd_create("zerpo-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) throw SystemError("memfd_create");
    if (ftruncate(fd, static_cast<off_t>(bytes_)) != 0) {
        const EOSError error = SystemError("ftruncate");
        close(fd);
        throw error;
    }
    // Every byte is written before the buffer is first attached (a whole frame, or one colour):
    // the pages are made in one call rather than in a fault each, which for a full screen at 2x is
    // a good part of the first frame's time.
    void* memory = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (memory == MAP_FAILED) {
        const EOSError error = SystemError("mmap");
        close(fd);
        throw error;
    }
    pixels_ = static_cast<std::uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes_));
    buffer_.reset(wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, format));
    wl_shm_pool_destroy(pool);
    close(fd);  // the pool's buffer keeps the memory
    wl_buffer_add_listener(buffer_.get(), &kListener, this);
}

ShmBuffer::~ShmBuffer() { Unmap(); }

void ShmBuffer::Unmap() {
    if (pixels_ != nullptr) munmap(pixels_, bytes_);
    pixels_ = nullptr;
}

void ShmBuffer::OnRelease(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }

std::unique_ptr<ShmBuffer> ColourBuffer(wl_shm* shm, TColor color, std::int32_t width, std::int32_t height) {
    auto buffer = std::make_unique<ShmBuffer>(shm, width, height, WL_SHM_FORMAT_XRGB8888);
    std::fill_n(buffer->Pixels(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                PixelOf(color, PixelLayout::Xrgb));
    buffer->Unmap();
    return buffer;
}

}  // namespace zerpo::wayland
