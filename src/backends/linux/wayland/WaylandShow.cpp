// The Wayland show's connection and loop. Listeners only forward to the Show; the Show keeps the
// scene's surface, the covers and the buffers in step with what the compositor says.
#include "WaylandShow.h"

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <wayland-cursor.h>

#include "KeySyms.h"
#include "MonotonicClock.h"
#include "Termination.h"
#include "forms/DeviceScale.h"
#include "forms/HandlerGuard.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace zerpo::wayland {
namespace {

Show& ShowOf(void* data) { return *static_cast<Show*>(data); }

// The registry.
void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    ShowOf(data).BindGlobal(registry, name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) { ShowOf(data).RemoveGlobal(name); }
const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

// Outputs: their scale and place, complete at each `done`.
void OnOutputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                      std::int32_t, const char*, const char*, std::int32_t) {
    auto* o = static_cast<Output*>(data);
    o->geometryX = x;
    o->geometryY = y;
}
void OnOutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    auto* o = static_cast<Output*>(data);
    o->modeWidth = width;
    o->modeHeight = height;
}
void OnOutputDone(void* data, wl_output*) {
    auto* o = static_cast<Output*>(data);
    o->show->OutputChanged(*o);
}
void OnOutputScale(void* data, wl_output*, std::int32_t factor) { static_cast<Output*>(data)->scale = std::max(factor, 1); }
void OnOutputName(void*, wl_output*, const char*) {}
void OnOutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener{OnOutputGeometry, OnOutputMode, OnOutputDone, OnOutputScale, OnOutputName,
                                         OnOutputDescription};

void OnLogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    static_cast<Output*>(data)->logicalPosition = TPoint{x, y};
}
void OnLogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    static_cast<Output*>(data)->logicalSize = TPoint{width, height};
}
// Before version 3 the description ends here rather than with the output's own `done`.
void OnXdgOutputDone(void* data, zxdg_output_v1* xdgOutput) {
    if (zxdg_output_v1_get_version(xdgOutput) >= 3) return;
    auto* o = static_cast<Output*>(data);
    o->show->OutputChanged(*o);
}
void OnXdgOutputName(void*, zxdg_output_v1*, const char*) {}
void OnXdgOutputDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener{OnLogicalPosition, OnLogicalSize, OnXdgOutputDone, OnXdgOutputName,
                                                 OnXdgOutputDescription};

// Surfaces.
void OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                      std::uint32_t height) {
    auto* s = static_cast<Surface*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    s->show->SurfaceConfigured(*s, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
}
void OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
    auto* s = static_cast<Surface*>(data);
    s->show->SurfaceClosed(*s);
}
const zwlr_layer_surface_v1_listener kLayerListener{OnLayerConfigure, OnLayerClosed};

void OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
    auto* s = static_cast<Surface*>(data);
    s->pendingWidth = width;
    s->pendingHeight = height;
}
void OnToplevelClose(void* data, xdg_toplevel*) { static_cast<Surface*>(data)->show->CloseRequested(); }
void OnToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener{OnToplevelConfigure, OnToplevelClose, OnToplevelBounds,
                                              OnToplevelCapabilities};

void OnXdgSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* s = static_cast<Surface*>(data);
    xdg_surface_ack_configure(surface, serial);
    // A full-screen toplevel may be left to choose its size: the output's.
    std::int32_t w = s->pendingWidth, h = s->pendingHeight;
    if (w <= 0 || h <= 0) {
        const TRect area = s->output->Area();
        w = area.Width();
        h = area.Height();
    }
    s->show->SurfaceConfigured(*s, w, h);
}
const xdg_surface_listener kXdgSurfaceListener{OnXdgSurfaceConfigure};

void OnWmPing(void* data, xdg_wm_base*, std::uint32_t serial) { ShowOf(data).Ping(serial); }
const xdg_wm_base_listener kWmBaseListener{OnWmPing};

void OnPreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    auto* s = static_cast<Surface*>(data);
    if (s->preferred120 == scale) return;
    s->preferred120 = scale;
    s->show->SurfaceScaleChanged(*s);
}
const wp_fractional_scale_v1_listener kFractionalListener{OnPreferredScale};

void OnFrameDone(void* data, wl_callback*, std::uint32_t) { ShowOf(data).FrameDone(); }
const wl_callback_listener kFrameListener{OnFrameDone};

void OnBufferRelease(void* data, wl_buffer* buffer) { ShowOf(data).BufferReleased(buffer); }
const wl_buffer_listener kBufferListener{OnBufferRelease};

// The seat.
void OnSeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) { ShowOf(data).SeatCapabilities(capabilities); }
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener{OnSeatCapabilities, OnSeatName};

void OnPointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    ShowOf(data).PointerEnter(serial, surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void OnPointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) { ShowOf(data).PointerLeave(surface); }
void OnPointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    ShowOf(data).PointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void OnPointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t button,
                     std::uint32_t state) {
    ShowOf(data).PointerButton(time, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void OnPointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void OnPointerFrame(void*, wl_pointer*) {}
void OnPointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void OnPointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void OnPointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void OnPointerAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
const wl_pointer_listener kPointerListener{OnPointerEnter, OnPointerLeave,      OnPointerMotion,
                                          OnPointerButton, OnPointerAxis,       OnPointerFrame,
                                          OnPointerAxisSource, OnPointerAxisStop, OnPointerAxisDiscrete,
                                          OnPointerAxisValue120};

void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    ShowOf(data).Keymap(format, fd, size);
}
void OnKeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    ShowOf(data).Key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                 std::uint32_t locked, std::uint32_t group) {
    ShowOf(data).Modifiers(depressed, latched, locked, group);
}
void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener kKeyboardListener{OnKeymap, OnKeyboardEnter, OnKeyboardLeave, OnKey, OnModifiers, OnRepeatInfo};

// Shared memory for a buffer of `bytes`; -1 when the system has none to give.
int SharedMemory(std::size_t bytes) {
    const int fd = memfd_create("zerpo-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

EOSError SystemError(const std::string& what) { return EOSError(what + ": " + std::strerror(errno)); }

// A buffer of width x height pixels in shared memory, mapped for drawing into.
struct MappedBuffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
};

MappedBuffer MapShmBuffer(wl_shm* shm, std::int32_t width, std::int32_t height, std::uint32_t format) {
    MappedBuffer mapped;
    mapped.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    const int fd = SharedMemory(mapped.bytes);
    if (fd < 0) throw SystemError("memfd_create");
    void* memory = mmap(nullptr, mapped.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        throw SystemError("mmap");
    }
    mapped.pixels = static_cast<std::uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(mapped.bytes));
    mapped.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, format);
    wl_shm_pool_destroy(pool);
    close(fd);  // the pool's buffer keeps the memory
    return mapped;
}

// A one-pixel buffer (or one of a whole surface where no viewport can stretch it) in one colour.
wl_buffer* ColourBuffer(wl_shm* shm, TColor color, std::int32_t width, std::int32_t height) {
    const MappedBuffer mapped = MapShmBuffer(shm, width, height, WL_SHM_FORMAT_XRGB8888);
    std::fill_n(mapped.pixels, mapped.bytes / 4, PixelOf(color, PixelLayout::Xrgb));
    munmap(mapped.pixels, mapped.bytes);
    return mapped.buffer;
}

}  // namespace

TRect Output::Area() const {
    const TPoint at = logicalPosition.value_or(TPoint{geometryX, geometryY});
    TPoint size{modeWidth / std::max(scale, 1), modeHeight / std::max(scale, 1)};
    if (logicalSize) size = *logicalSize;
    return TRect::FromBox(at.X, at.Y, size.X, size.Y);
}

// ---- Connecting ----

std::unique_ptr<Show> Show::Connect(std::optional<double> scaleOption) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* socket = std::getenv("WAYLAND_SOCKET");
    if ((name == nullptr || *name == '\0') && (socket == nullptr || *socket == '\0')) return nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return nullptr;
    std::unique_ptr<Show> show(new Show());
    show->display_ = display;
    show->scaleOption_ = scaleOption;
    show->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(show->registry_, &kRegistryListener, show.get());
    // The globals, then what the outputs say of themselves (their xdg-output too, bound once the
    // manager is known).
    if (wl_display_roundtrip(display) < 0) return nullptr;
    for (auto& o : show->outputs_) {
        if (show->outputManager_ != nullptr && o->xdgOutput == nullptr) {
            o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(show->outputManager_, o->output);
            zxdg_output_v1_add_listener(o->xdgOutput, &kXdgOutputListener, o.get());
        }
    }
    if (wl_display_roundtrip(display) < 0) return nullptr;
    if (show->compositor_ == nullptr || show->shm_ == nullptr || (show->layerShell_ == nullptr && show->wmBase_ == nullptr)) {
        return nullptr;
    }
    // For tests: the full-screen toplevels a compositor without layer-shell gets.
    const char* shell = std::getenv("ZERPO_WAYLAND_SHELL");
    const bool forceXdg = shell != nullptr && std::strcmp(shell, "xdg") == 0;
    show->useLayerShell_ = show->layerShell_ != nullptr && !(forceXdg && show->wmBase_ != nullptr);

    // Termination signals make a descriptor readable beside the display, so a signal between a
    // look and the wait is never lost.
    termination::Install();
    show->xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    return show;
}

void Show::BindGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto bind = [&](const wl_interface* type, std::uint32_t highest) {
        return wl_registry_bind(registry, name, type, std::min(version, highest));
    };
    const std::string which = interface;
    if (which == wl_compositor_interface.name && version >= 4) {  // damage in buffer pixels
        compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
        compositorVersion_ = std::min(version, 4u);
    } else if (which == wl_shm_interface.name) {
        shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (which == wl_seat_interface.name && seat_ == nullptr) {
        seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        wl_seat_add_listener(seat_, &kSeatListener, this);
    } else if (which == zwlr_layer_shell_v1_interface.name) {
        layerShell_ = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
    } else if (which == xdg_wm_base_interface.name) {
        wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
        xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
    } else if (which == wp_viewporter_interface.name) {
        viewporter_ = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (which == zxdg_output_manager_v1_interface.name) {
        outputManager_ = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
    } else if (which == wp_fractional_scale_manager_v1_interface.name) {
        fractionalManager_ =
            static_cast<wp_fractional_scale_manager_v1*>(bind(&wp_fractional_scale_manager_v1_interface, 1));
    } else if (which == wl_output_interface.name && version >= 2) {  // scale and done
        auto output = std::make_unique<Output>();
        output->show = this;
        output->name = name;
        output->output = static_cast<wl_output*>(bind(&wl_output_interface, 4));
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        if (outputManager_ != nullptr) {
            output->xdgOutput = zxdg_output_manager_v1_get_xdg_output(outputManager_, output->output);
            zxdg_output_v1_add_listener(output->xdgOutput, &kXdgOutputListener, output.get());
        }
        outputs_.push_back(std::move(output));
    }
}

Output* Show::FindOutput(std::uint32_t name) {
    for (auto& o : outputs_) {
        if (o->name == name) return o.get();
    }
    return nullptr;
}

Surface* Show::FindSurface(wl_surface* surface) {
    for (auto& s : surfaces_) {
        if (s->surface == surface && surface != nullptr) return s.get();
    }
    return nullptr;
}

void Show::RemoveGlobal(std::uint32_t name) {
    Output* output = FindOutput(name);
    if (output == nullptr) return;  // nothing else we use comes and goes
    if (output->surface != nullptr) DestroySurface(output->surface);
    if (output->xdgOutput != nullptr) zxdg_output_v1_destroy(output->xdgOutput);
    if (wl_output_get_version(output->output) >= 3) {
        wl_output_release(output->output);
    } else {
        wl_output_destroy(output->output);
    }
    outputs_.erase(std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o.get() == output; }));
    Reconcile();
}

void Show::OutputChanged(Output& output) {
    output.ready = true;
    // A new scale on the scene's output, or a new place for any (a cover's place maps its
    // pointer into the scene).
    if (sceneSurface_ != nullptr && sceneSurface_->output == &output) Resize();
    Reconcile();
}

Show::~Show() {
    Unmap();
    DropBuffers();
    if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
    if (arrowBuffer_ != nullptr) wl_buffer_destroy(arrowBuffer_);
    if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
    if (keyState_ != nullptr) xkb_state_unref(keyState_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    if (xkb_ != nullptr) xkb_context_unref(xkb_);
    for (auto& o : outputs_) {
        if (o->xdgOutput != nullptr) zxdg_output_v1_destroy(o->xdgOutput);
        wl_output_destroy(o->output);
    }
    if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
    if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (fractionalManager_ != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalManager_);
    if (outputManager_ != nullptr) zxdg_output_manager_v1_destroy(outputManager_);
    if (viewporter_ != nullptr) wp_viewporter_destroy(viewporter_);
    if (wmBase_ != nullptr) xdg_wm_base_destroy(wmBase_);
    if (layerShell_ != nullptr) zwlr_layer_shell_v1_destroy(layerShell_);
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

[[noreturn]] void Show::Fail() {
    const int error = wl_display_get_error(display_);
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
        throw EOSError("Wayland protocol error " + std::to_string(code) + " on " +
                       (interface != nullptr ? interface->name : "an unknown object") + "@" + std::to_string(id));
    }
    throw EOSError(std::string("lost the connection to the Wayland compositor: ") +
                   std::strerror(error != 0 ? error : errno));
}

void Show::Roundtrip() {
    if (wl_display_roundtrip(display_) < 0) Fail();
}

template <typename Call>
void Show::Guard(Call call) {
    GuardedCall(onError_, call);
}

// ---- The scene and the covers ----

double Show::WantedScale() const {
    if (scaleOption_) return *scaleOption_;
    if (sceneSurface_ != nullptr && sceneSurface_->preferred120 != 0) return FractionalScale(sceneSurface_->preferred120);
    if (sceneSurface_ != nullptr) return sceneSurface_->output->scale;
    std::vector<OutputPlace> places;
    for (auto& o : outputs_) places.push_back(OutputPlace{o->Area(), o->usable && o->ready});
    if (const auto i = ChooseSceneOutput(places)) return outputs_[*i]->scale;
    return 1.0;
}

void Show::Attach(TForm1& scene, std::function<void(const Exception&)> onError) {
    scene_ = &scene;
    onError_ = std::move(onError);
    timers_ = std::make_unique<TimerSchedule>(scene);
    timers_->Start(MonotonicMs());
    // Before the creation sequence, so that the scene's logic counts in logical pixels throughout.
    scene.SetScale(PlanBuffer(1, 1, WantedScale(), viewporter_ != nullptr).scale);
}

Surface* Show::MakeSurface(Output& output, bool scene) {
    auto owned = std::make_unique<Surface>();
    Surface* s = owned.get();
    s->show = this;
    s->output = &output;
    s->scene = scene;
    s->surface = wl_compositor_create_surface(compositor_);
    if (viewporter_ != nullptr) s->viewport = wp_viewporter_get_viewport(viewporter_, s->surface);
    if (scene && fractionalManager_ != nullptr && !scaleOption_) {
        s->fractional = wp_fractional_scale_manager_v1_get_fractional_scale(fractionalManager_, s->surface);
        wp_fractional_scale_v1_add_listener(s->fractional, &kFractionalListener, s);
    }
    if (useLayerShell_) {
        s->layer = zwlr_layer_shell_v1_get_layer_surface(layerShell_, s->surface, output.output,
                                                        ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "zerpo");
        zwlr_layer_surface_v1_add_listener(s->layer, &kLayerListener, s);
        zwlr_layer_surface_v1_set_anchor(s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(s->layer, 0, 0);
        // Over panels and bars too, whatever room they keep for themselves.
        zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            s->layer, scene ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                            : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    } else {
        s->xdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, s->surface);
        xdg_surface_add_listener(s->xdgSurface, &kXdgSurfaceListener, s);
        s->toplevel = xdg_surface_get_toplevel(s->xdgSurface);
        xdg_toplevel_add_listener(s->toplevel, &kToplevelListener, s);
        xdg_toplevel_set_title(s->toplevel, scene_ != nullptr ? scene_->Caption.c_str() : "zerpo");
        xdg_toplevel_set_app_id(s->toplevel, "zerpo");
        xdg_toplevel_set_fullscreen(s->toplevel, output.output);
    }
    wl_surface_commit(s->surface);  // asks for the first configure
    output.surface = s;
    surfaces_.push_back(std::move(owned));
    if (scene) sceneSurface_ = s;
    return s;
}

void Show::DestroySurface(Surface* s) {
    if (s == sceneSurface_) {
        sceneSurface_ = nullptr;
        DropBuffers();
        if (frame_ != nullptr) {
            wl_callback_destroy(frame_);
            frame_ = nullptr;
        }
    }
    if (pointerSurface_ == s->surface) pointerSurface_ = nullptr;
    for (auto& entry : coverSurfaces_) {
        if (entry.second == s) entry.second = nullptr;
    }
    if (s->fractional != nullptr) wp_fractional_scale_v1_destroy(s->fractional);
    if (s->viewport != nullptr) wp_viewport_destroy(s->viewport);
    if (s->layer != nullptr) zwlr_layer_surface_v1_destroy(s->layer);
    if (s->toplevel != nullptr) xdg_toplevel_destroy(s->toplevel);
    if (s->xdgSurface != nullptr) xdg_surface_destroy(s->xdgSurface);
    wl_surface_destroy(s->surface);
    if (s->coverBuffer != nullptr) wl_buffer_destroy(s->coverBuffer);
    if (s->output != nullptr && s->output->surface == s) s->output->surface = nullptr;
    surfaces_.erase(std::find_if(surfaces_.begin(), surfaces_.end(), [&](const auto& o) { return o.get() == s; }));
}

void Show::Reconcile() {
    if (!mapped_) return;
    // The scene first: where its output went, it moves to another (a cover there gives way).
    if (sceneSurface_ == nullptr) {
        std::vector<OutputPlace> places;
        for (auto& o : outputs_) places.push_back(OutputPlace{o->Area(), o->usable && o->ready});
        if (const auto i = ChooseSceneOutput(places)) {
            Output& home = *outputs_[*i];
            if (home.surface != nullptr) DestroySurface(home.surface);
            MakeSurface(home, true);
        }
    }
    UpdateCovers();
}

void Show::UpdateCovers() {
    if (!covers_ || sceneSurface_ == nullptr) return;
    std::vector<TRect> monitors;
    for (auto& o : outputs_) {
        if (o->ready && o->usable) monitors.push_back(o->Area());
    }
    covers_->Update(monitors, sceneSurface_->output->Area(), scene_->Scale());
}

Output* Show::OutputAt(const TRect& area) {
    for (auto& o : outputs_) {
        if (o->ready && o->usable && o->Area() == area && (o->surface == nullptr || !o->surface->scene)) return o.get();
    }
    return nullptr;
}

CoverHandle Show::HandleOf(const Surface* surface) const {
    for (const auto& [handle, s] : coverSurfaces_) {
        if (s == surface && surface != nullptr) return handle;
    }
    return 0;
}

// A layer surface covers a whole output: a cover goes where an output's area is wanted whole. Outputs
// do not overlap in a Wayland layout, so every wanted area is one.
CoverHandle Show::Create(const TRect& area, TColor color) {
    Output* output = OutputAt(area);
    if (output == nullptr) return 0;
    if (output->surface != nullptr) DestroySurface(output->surface);
    Surface* s = MakeSurface(*output, false);
    s->wantedColor = color;
    const CoverHandle handle = nextCover_++;
    coverSurfaces_.emplace_back(handle, s);
    return handle;
}

void Show::Place(CoverHandle cover, const TRect& area) {
    for (auto& [handle, s] : coverSurfaces_) {
        if (handle != cover) continue;
        if (s != nullptr && s->output->Area() == area) return;  // its output moved there
        // Another output's area: a layer surface stays on its output, so a new one goes there.
        const TColor color = s != nullptr ? s->wantedColor : scene_->Color();
        if (s != nullptr) DestroySurface(s);
        Output* output = OutputAt(area);
        s = nullptr;
        if (output == nullptr) return;
        if (output->surface != nullptr) DestroySurface(output->surface);
        s = MakeSurface(*output, false);
        s->wantedColor = color;
        return;
    }
}

void Show::Fill(CoverHandle cover, TColor color) {
    for (auto& [handle, s] : coverSurfaces_) {
        if (handle != cover || s == nullptr) continue;
        s->wantedColor = color;
        PaintCover(*s);
    }
}

void Show::Destroy(CoverHandle cover) {
    for (auto it = coverSurfaces_.begin(); it != coverSurfaces_.end(); ++it) {
        if (it->first != cover) continue;
        Surface* s = it->second;
        coverSurfaces_.erase(it);
        if (s != nullptr) DestroySurface(s);
        return;
    }
}

std::optional<TPoint> Show::PointerPosition() {
    if (!lastPlace_) return std::nullopt;
    return TPoint{static_cast<std::int32_t>(std::floor(lastPlace_->first)),
                  static_cast<std::int32_t>(std::floor(lastPlace_->second))};
}

void Show::Map() {
    mapped_ = true;
    CoverBackend& backend = *this;
    covers_ = std::make_unique<CoverSet>(backend, *scene_, [this](const std::function<void()>& call) { Guard(call); });
    Reconcile();
    // The scene's size comes with its first configure; a compositor that never sends one must
    // not keep the show waiting for ever.
    const std::uint64_t deadline = MonotonicMs() + 10000;
    while (sceneSurface_ == nullptr || !sceneSurface_->configured) {
        if (outputs_.empty() && sceneSurface_ == nullptr) throw EOSError("the Wayland compositor has no output to show on");
        const std::uint64_t now = MonotonicMs();
        if (now >= deadline) throw EOSError("the Wayland compositor did not place the scene's surface");
        Wait(static_cast<int>(deadline - now));
        if (signalled_) return;
    }
}

void Show::Unmap() {
    mapped_ = false;
    covers_.reset();
    while (!surfaces_.empty()) DestroySurface(surfaces_.back().get());
    wl_display_flush(display_);
}

void Show::SurfaceConfigured(Surface& s, std::int32_t width, std::int32_t height) {
    const bool first = !s.configured;
    s.configured = true;
    if (!first && width == s.width && height == s.height) {
        // Acknowledged at once, the scene's too: a compositor may hold back the surface's new
        // frames (and its frame callbacks) until the configure it sent is committed.
        wl_surface_commit(s.surface);
        return;
    }
    s.width = width;
    s.height = height;
    if (s.scene) {
        Resize();
    } else {
        PaintCover(s);
    }
}

void Show::SurfaceClosed(Surface& s) {
    // The compositor took it away (its output is going): no surface there again.
    if (s.output != nullptr) s.output->usable = false;
    DestroySurface(&s);
    Reconcile();
}

void Show::SurfaceScaleChanged(Surface& s) {
    if (s.scene) Resize();
}

void Show::Resize() {
    Surface* s = sceneSurface_;
    if (s == nullptr || !s->configured || scene_ == nullptr) return;
    const BufferPlan plan = PlanBuffer(s->width, s->height, WantedScale(), viewporter_ != nullptr);
    if (plan.width == plan_.width && plan.height == plan_.height && plan.scale == plan_.scale &&
        plan.bufferScale == plan_.bufferScale && plan.viewport == plan_.viewport && front_ != nullptr) {
        wl_surface_commit(s->surface);
        return;
    }
    plan_ = plan;
    DropBuffers();
    wl_surface_set_buffer_scale(s->surface, plan.bufferScale);
    if (s->viewport != nullptr) {
        if (plan.viewport) {
            wp_viewport_set_destination(s->viewport, s->width, s->height);
        } else {
            wp_viewport_set_destination(s->viewport, -1, -1);
        }
    }
    Guard([&] {
        if (scene_->Scale() != plan.scale) scene_->SetScale(plan.scale);
        scene_->SetDeviceSize(plan.width, plan.height);
    });
    whole_ = true;
    Present();
}

void Show::PaintCover(Surface& cover) {
    if (!cover.configured) return;
    const TColor color = cover.wantedColor;
    wl_buffer* old = cover.coverBuffer;
    if (cover.viewport != nullptr) {
        cover.coverBuffer = ColourBuffer(shm_, color, 1, 1);
        wp_viewport_set_destination(cover.viewport, std::max(cover.width, 1), std::max(cover.height, 1));
    } else {
        cover.coverBuffer = ColourBuffer(shm_, color, std::max(cover.width, 1), std::max(cover.height, 1));
    }
    cover.coverColor = color;
    wl_surface_attach(cover.surface, cover.coverBuffer, 0, 0);
    wl_surface_damage_buffer(cover.surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(cover.surface);
    // The compositor keeps what it needs of a buffer that was attached.
    if (old != nullptr) wl_buffer_destroy(old);
}

// ---- Drawing ----

void Show::DropBuffers() {
    for (ShmBuffer& b : buffers_) {
        if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
        if (b.pixels != nullptr) munmap(b.pixels, b.bytes);
        b = ShmBuffer{};
    }
    front_ = nullptr;
}

ShmBuffer* Show::FreeBuffer() {
    // The second buffer is made only when the compositor still holds the first.
    for (ShmBuffer& b : buffers_) {
        if (b.buffer != nullptr && !b.busy) return &b;
    }
    for (ShmBuffer& b : buffers_) {
        if (b.buffer != nullptr) continue;
        const MappedBuffer mapped = MapShmBuffer(shm_, plan_.width, plan_.height, WL_SHM_FORMAT_XRGB8888);
        b.buffer = mapped.buffer;
        wl_buffer_add_listener(b.buffer, &kBufferListener, this);
        b.pixels = mapped.pixels;
        b.bytes = mapped.bytes;
        b.width = plan_.width;
        b.height = plan_.height;
        return &b;
    }
    return nullptr;
}

void Show::BufferReleased(wl_buffer* buffer) {
    for (ShmBuffer& b : buffers_) {
        if (b.buffer == buffer) b.busy = false;
    }
}

void Show::FrameDone() {
    if (frame_ != nullptr) wl_callback_destroy(frame_);
    frame_ = nullptr;
}

void Show::Present() {
    if (scene_ == nullptr) return;
    Surface* s = sceneSurface_;
    if (s == nullptr || !s->configured || frame_ != nullptr || plan_.width <= 0 || plan_.height <= 0) return;
    if (!whole_ && scene_->Sprites().Dirty().Empty()) return;  // nothing changed: no frame
    ShmBuffer* b = FreeBuffer();
    if (b == nullptr) return;  // both held; a release wakes the loop
    const bool whole = whole_ || b->fresh;
    const TRect bounds{0, 0, b->width, b->height};
    if (!whole && front_ != nullptr && front_ != b) {
        // Bring this buffer up to the last frame before composing the new changes into it.
        for (const TRect& r : b->behind) {
            const TRect c = r.Intersection(bounds);
            for (std::int32_t y = c.Top; y < c.Bottom; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(b->width) +
                                       static_cast<std::size_t>(c.Left);
                std::copy_n(front_->pixels + at, c.Width(), b->pixels + at);
            }
        }
    }
    std::vector<TRect> changed;
    Guard([&] {
        changed = scene_->ComposeFrame(FrameBuffer{b->pixels, b->width, b->height, static_cast<std::size_t>(b->width)}, whole);
    });
    b->behind.clear();
    b->fresh = false;
    whole_ = false;
    for (ShmBuffer& other : buffers_) {
        if (&other == b || other.buffer == nullptr) continue;
        if (whole) {
            other.behind.assign(1, bounds);
        } else {
            other.behind.insert(other.behind.end(), changed.begin(), changed.end());
        }
    }
    // The covers change in the same pass as the frame (the sky's colour after the catch).
    if (covers_) covers_->Present();
    wl_surface_attach(s->surface, b->buffer, 0, 0);
    // A full-screen toplevel's partial damage lands off its place on sway 1.7 (old pictures stay
    // on the screen); there the buffer, complete in any case, is damaged whole.
    if (whole || s->toplevel != nullptr) {
        wl_surface_damage_buffer(s->surface, 0, 0, b->width, b->height);
    } else {
        for (const TRect& r : changed) {
            const TRect c = r.Intersection(bounds);
            if (!c.Empty()) wl_surface_damage_buffer(s->surface, c.Left, c.Top, c.Width(), c.Height());
        }
    }
    frame_ = wl_surface_frame(s->surface);
    wl_callback_add_listener(frame_, &kFrameListener, this);
    wl_surface_commit(s->surface);
    b->busy = true;
    front_ = b;
}

// ---- The loop ----

void Show::Wait(int timeoutMs) {
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) Fail();
    }
    // What we asked for must reach the compositor before we sleep; a full socket waits too.
    while (wl_display_flush(display_) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display_);
            Fail();
        }
        pollfd out{wl_display_get_fd(display_), POLLOUT, 0};
        poll(&out, 1, 100);
    }
    const int signalFd = termination::WatchFd();
    pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {signalFd, POLLIN, 0}};
    const int ready = termination::Requested() ? 0 : poll(fds, signalFd >= 0 ? 2 : 1, std::max(timeoutMs, 0));
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display_) < 0) Fail();
    } else {
        wl_display_cancel_read(display_);
    }
    if (termination::Requested()) signalled_ = true;
    if (wl_display_dispatch_pending(display_) < 0) Fail();
}

void Show::Run() {
    while (!signalled_ && !scene_->CloseRequested()) {
        const std::uint64_t now = MonotonicMs();
        const std::uint64_t next = timers_->RunDue(now, onError_);
        ApplyCursor(false);
        if (scene_->CloseRequested()) break;
        // What the handlers changed shows on the next frame the compositor asks for.
        Present();
        Wait(static_cast<int>(std::max<std::uint64_t>(next - std::min(next, MonotonicMs()), 0)));
    }
    // The last changes made before the close still show.
    if (frame_ == nullptr) Present();
    wl_display_flush(display_);
}

void Show::CloseRequested() {
    if (scene_ != nullptr) scene_->Close();
}

void Show::Ping(std::uint32_t serial) { xdg_wm_base_pong(wmBase_, serial); }

// ---- Input ----

void Show::SeatCapabilities(std::uint32_t capabilities) {
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (pointer && pointer_ == nullptr) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!pointer && pointer_ != nullptr) {
        wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
        pointerSurface_ = nullptr;
    }
    if (keyboard && keyboard_ == nullptr) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!keyboard && keyboard_ != nullptr) {
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
    }
}

TShiftState Show::Shift() const {
    TShiftState state = buttons_;
    if (keyState_ != nullptr) {
        if (xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0) state |= ssShift;
        if (xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) state |= ssAlt;
        if (xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0) state |= ssCtrl;
    }
    return state;
}

void Show::PointerEnter(std::uint32_t serial, wl_surface* surface, double x, double y) {
    enterSerial_ = serial;
    Surface* over = FindSurface(surface);
    pointerSurface_ = over != nullptr ? surface : nullptr;
    pointerX_ = x;
    pointerY_ = y;
    ApplyCursor(true);
    if (over == nullptr) return;
    // Where the pointer enters is its first place. Later, an entry at the place where the pointer
    // last was is a surface appearing under it, no movement; an entry elsewhere is the pointer
    // crossing from one of our surfaces to another, which no `motion` reports.
    const TRect area = over->output->Area();
    const std::pair<double, double> place{area.Left + x, area.Top + y};
    const bool moved = placeGiven_ && lastPlace_ && *lastPlace_ != place;
    if (!placeGiven_ || moved) PointerMotion(x, y);
    lastPlace_ = place;
}

void Show::PointerLeave(wl_surface* surface) {
    if (pointerSurface_ == surface) pointerSurface_ = nullptr;
}

void Show::PointerMotion(double x, double y) {
    pointerX_ = x;
    pointerY_ = y;
    Surface* over = FindSurface(pointerSurface_);
    if (over == nullptr || scene_ == nullptr) return;
    const TRect area = over->output->Area();
    lastPlace_ = std::pair<double, double>{area.Left + x, area.Top + y};
    placeGiven_ = true;
    if (over->scene) {
        if (covers_) covers_->MovedElsewhere();
        const TPoint p = ScenePoint(x, y, scene_->Scale());
        Guard([&] { scene_->DispatchMouseMove(p.X, p.Y, Shift()); });
    } else if (covers_) {
        // Over a cover: the open sky, in the scene's coordinates.
        covers_->MovedOver(HandleOf(over), TPoint{static_cast<std::int32_t>(std::floor(x)), static_cast<std::int32_t>(std::floor(y))},
                           Shift());
    }
}

void Show::PointerButton(std::uint32_t time, std::uint32_t button, bool pressed) {
    TMouseButton which{};
    TShiftState bit = 0;
    switch (button) {
    case BTN_LEFT: which = TMouseButton::mbLeft; bit = ssLeft; break;
    case BTN_RIGHT: which = TMouseButton::mbRight; bit = ssRight; break;
    case BTN_MIDDLE: which = TMouseButton::mbMiddle; bit = ssMiddle; break;
    default: return;
    }
    buttons_ = static_cast<TShiftState>(pressed ? (buttons_ | bit) : (buttons_ & ~bit));
    Surface* over = FindSurface(pointerSurface_);
    if (over == nullptr || !over->scene || scene_ == nullptr) return;  // clicks on a cover do nothing
    const TPoint p = ScenePoint(pointerX_, pointerY_, scene_->Scale());
    const TShiftState shift = Shift();
    Guard([&] {
        if (pressed) {
            scene_->DispatchMouseDown(which, p.X, p.Y, shift, time);
        } else {
            scene_->DispatchMouseUp(which, p.X, p.Y, shift);
        }
    });
}

void Show::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || xkb_ == nullptr) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_string(xkb_, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (keymap == nullptr) return;
    if (keyState_ != nullptr) xkb_state_unref(keyState_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    keyState_ = xkb_state_new(keymap);
}

void Show::Key(std::uint32_t key, bool pressed) {
    if (!pressed || scene_ == nullptr) return;
    std::uint16_t vk = 0xFF;
    if (keyState_ != nullptr) {
        // The key's own symbol, before Shift and the like: a code names the key, not the character.
        const xkb_keycode_t code = key + 8;  // evdev to XKB
        const xkb_layout_index_t layout = xkb_state_key_get_layout(keyState_, code);
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &syms) > 0) vk = VirtualKeyOfKeysym(syms[0]);
        // Keypad keys follow Num Lock, as Windows' codes do.
        const xkb_keysym_t effective = xkb_state_key_get_one_sym(keyState_, code);
        if (effective >= XKB_KEY_KP_Space && effective <= XKB_KEY_KP_9) vk = VirtualKeyOfKeysym(effective);
    }
    Guard([&] { scene_->DispatchKeyDown(vk, Shift()); });
}

void Show::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    if (keyState_ != nullptr) xkb_state_update_mask(keyState_, depressed, latched, locked, 0, 0, group);
}

// ---- The pointer's shape ----

// A plain arrow, for a system without a cursor theme.
bool Show::ShowArrow(std::int32_t scale) {
    static constexpr const char* kArrow[] = {
        "X",          "XX",         "X.X",        "X..X",       "X...X",      "X....X",     "X.....X",
        "X......X",   "X.......X",  "X........X", "X.....XXXXX", "X..X..X",   "X.X X..X",   "XX  X..X",
        "X    X..X",  "     X..X",  "      XX"};
    constexpr std::int32_t kWidth = 11, kHeight = 17;
    if (arrowBuffer_ == nullptr) {
        const std::int32_t w = kWidth * scale, h = kHeight * scale;
        MappedBuffer mapped;
        try {
            mapped = MapShmBuffer(shm_, w, h, WL_SHM_FORMAT_ARGB8888);
        } catch (const EOSError&) {
            return false;  // no arrow: the pointer stays hidden
        }
        std::uint32_t* pixels = mapped.pixels;
        for (std::int32_t y = 0; y < h; ++y) {
            const char* row = kArrow[y / scale];
            const auto length = static_cast<std::int32_t>(std::strlen(row));
            for (std::int32_t x = 0; x < w; ++x) {
                const char c = x / scale < length ? row[x / scale] : ' ';
                pixels[static_cast<std::size_t>(y * w + x)] = c == 'X' ? 0xFF000000u : c == '.' ? 0xFFFFFFFFu : 0u;
            }
        }
        munmap(mapped.pixels, mapped.bytes);
        arrowBuffer_ = mapped.buffer;
    }
    wl_surface_set_buffer_scale(cursorSurface_, scale);
    wl_surface_attach(cursorSurface_, arrowBuffer_, 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_, 0, 0);
    return true;
}

void Show::ApplyCursor(bool force) {
    if (pointer_ == nullptr || pointerSurface_ == nullptr || scene_ == nullptr) return;  // set at the next entry
    const TCursor wanted = scene_->Cursor;
    if (!force && shownCursor_ == wanted) return;
    shownCursor_ = wanted;
    if (wanted == crNone) {
        wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
        return;
    }
    // The arrow, sharp at the output's scale.
    Surface* over = FindSurface(pointerSurface_);
    const std::int32_t scale = over != nullptr ? std::max(over->output->scale, 1) : 1;
    if (cursorSurface_ == nullptr) cursorSurface_ = wl_compositor_create_surface(compositor_);
    if (cursorTheme_ == nullptr || cursorThemeScale_ != scale) {
        if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
        int size = 24;
        if (const char* env = std::getenv("XCURSOR_SIZE")) size = std::clamp(std::atoi(env), 8, 256);
        cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), size * scale, shm_);
        cursorThemeScale_ = scale;
    }
    wl_cursor* cursor = cursorTheme_ != nullptr ? wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr") : nullptr;
    if (cursor == nullptr && cursorTheme_ != nullptr) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "default");
    if (cursor == nullptr || cursor->image_count == 0) {
        ShowArrow(scale);
        return;
    }
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    const auto s = static_cast<std::uint32_t>(scale);
    // A buffer scale must divide the picture's size.
    const std::int32_t bufferScale = (image->width % s == 0 && image->height % s == 0) ? scale : 1;
    wl_surface_set_buffer_scale(cursorSurface_, bufferScale);
    wl_surface_attach(cursorSurface_, buffer, 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_, static_cast<std::int32_t>(image->hotspot_x) / bufferScale,
                          static_cast<std::int32_t>(image->hotspot_y) / bufferScale);
}

}  // namespace zerpo::wayland
