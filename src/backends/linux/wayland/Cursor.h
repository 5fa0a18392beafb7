// The pointer's shape over the show: the cursor theme's arrow at the output's scale, a plain arrow
// of our own drawn per scale where there is no theme, or none.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "Proxy.h"
#include "ShmBuffer.h"

struct wl_cursor_theme;

namespace zerpo::wayland {

class Cursor {
public:
    Cursor(wl_compositor* compositor, wl_shm* shm) : compositor_(compositor), shm_(shm) {}
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Shows the arrow (or nothing) for the pointer that entered with `serial`, sharp at `scale`.
    void ShowArrow(wl_pointer* pointer, std::uint32_t serial, std::int32_t scale);
    void Hide(wl_pointer* pointer, std::uint32_t serial);

private:
    bool ShowOwnArrow(wl_pointer* pointer, std::uint32_t serial, std::int32_t scale);
    void Put(wl_pointer* pointer, std::uint32_t serial, wl_buffer* buffer, std::int32_t bufferScale,
             std::int32_t hotspotX, std::int32_t hotspotY);

    struct ThemeDeleter {
        void operator()(wl_cursor_theme* theme) const;
    };

    wl_compositor* compositor_;
    wl_shm* shm_;
    std::unique_ptr<wl_cursor_theme, ThemeDeleter> theme_;
    std::int32_t themeScale_ = 0;
    std::map<std::int32_t, std::unique_ptr<ShmBuffer>> arrows_;  // by scale: a size of its multiple
    Owned<wl_surface> surface_;  // destroyed before the buffers it shows
};

}  // namespace zerpo::wayland
