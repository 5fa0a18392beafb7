// The pointer's shape: see Cursor.h.
#include "Cursor.h"

#include <wayland-cursor.h>

#include <algorithm>
#include <cstdlib>

#include "Arrow.h"
#include "forms/Exceptions.h"

namespace zerpo::wayland {

void Cursor::ThemeDeleter::operator()(wl_cursor_theme* theme) const { wl_cursor_theme_destroy(theme); }

// The surface goes first, while the theme and the arrows whose buffers it may show still exist.
Cursor::~Cursor() { surface_.reset(); }

void Cursor::Hide(wl_pointer* pointer, std::uint32_t serial) { wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0); }

// One surface serves every shape: it is made on first use and then given each new buffer. The
// hotspot is in surface coordinates, so the caller has already divided it by `bufferScale`.
void Cursor::Put(wl_pointer* pointer, std::uint32_t serial, wl_buffer* buffer, std::int32_t bufferScale,
                 std::int32_t hotspotX, std::int32_t hotspotY) {
    if (!surface_) surface_.reset(wl_compositor_create_surface(compositor_));
    wl_surface_set_buffer_scale(surface_.get(), bufferScale);
    wl_surface_attach(surface_.get(), buffer, 0, 0);
    wl_surface_damage_buffer(surface_.get(), 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(surface_.get());
    wl_pointer_set_cursor(pointer, serial, surface_.get(), hotspotX, hotspotY);
}

// A plain arrow, for a system without a cursor theme; one buffer per scale, since a buffer's size
// must be a multiple of the scale it is shown at.
bool Cursor::ShowOwnArrow(wl_pointer* pointer, std::uint32_t serial, std::int32_t scale) {
    std::unique_ptr<ShmBuffer>& arrow = arrows_[scale];
    if (!arrow) {
        const CursorPicture picture = ArrowAt(scale);
        try {
            arrow = std::make_unique<ShmBuffer>(shm_, picture.width, picture.height, WL_SHM_FORMAT_ARGB8888);
        } catch (const EOSError&) {
            // The lookup by `scale` has already put an empty entry in the map. Erasing it leaves
            // `arrow` dangling, hence the immediate return; a later call tries again.
            arrows_.erase(scale);
            return false;
        }
        std::copy(picture.pixels.begin(), picture.pixels.end(), arrow->Pixels());
        arrow->Unmap();
    }
    Put(pointer, serial, arrow->Buffer(), scale, 0, 0);
    return true;
}

void Cursor::ShowArrow(wl_pointer* pointer, std::uint32_t serial, std::int32_t scale) {
    scale = std::max(scale, 1);
    // A theme is loaded for one scale, so a change of scale loads it anew. After a failed load
    // `theme_` is null and each call tries again.
    if (!theme_ || themeScale_ != scale) {
        int size = 24;
        // Text that is no number reads as 0 and is raised to 8. A size of 48 at scale 2 loads the
        // theme at 96 pixels.
        if (const char* env = std::getenv("XCURSOR_SIZE")) size = std::clamp(std::atoi(env), 8, 256);
        theme_.reset(wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), size * scale, shm_));
        themeScale_ = scale;
    }
    wl_cursor* cursor = theme_ ? wl_cursor_theme_get_cursor(theme_.get(), "left_ptr") : nullptr;
    if (cursor == nullptr && theme_) cursor = wl_cursor_theme_get_cursor(theme_.get(), "default");
    if (cursor == nullptr || cursor->image_count == 0) {
        // Without even our own arrow the pointer is hidden rather than left in a shape of before.
        if (!ShowOwnArrow(pointer, serial, scale)) Hide(pointer, serial);
        return;
    }
    // Only the first image is shown, so an animated cursor stands still.
    wl_cursor_image* image = cursor->images[0];
    // A theme may supply another size than the one asked for, so the buffer scale is worked out
    // from the image's real size. The hotspot comes in image pixels: 9 at a buffer scale of 2
    // becomes 4.
    const std::int32_t bufferScale =
        CursorBufferScale(static_cast<std::int32_t>(image->width), static_cast<std::int32_t>(image->height), scale);
    Put(pointer, serial, wl_cursor_image_get_buffer(image), bufferScale,
        static_cast<std::int32_t>(image->hotspot_x) / bufferScale, static_cast<std::int32_t>(image->hotspot_y) / bufferScale);
}

}  // namespace zerpo::wayland
