// A surface of the show and its role: see ShellSurface.h.
#include "ShellSurface.h"

#include "Outputs.h"

namespace zerpo::wayland {

// Creates a surface that covers one output and reports its size, scale and closing to `Events`. It
// becomes an overlay layer surface where the compositor has the layer shell, else a full-screen
// xdg toplevel, so `wmBase` is needed when `layerShell` is null. The constructor ends with a
// commit without a buffer; the compositor replies with a configure, which is acknowledged and
// passed to `Configure`. Both roles meet there, and the receiver learns whether the size changed.
ShellSurface::ShellSurface(const Shell& shell, Output& output, bool scene, const std::string& title, Events& events)
    : output_(output), scene_(scene), events_(events), surface_(wl_compositor_create_surface(shell.compositor)) {
    if (shell.viewporter != nullptr) viewport_.reset(wp_viewporter_get_viewport(shell.viewporter, surface_.get()));
    // Only the scene's surface follows a fractional scale; the others never report
    // `PreferredScaleChanged`.
    if (scene && shell.fractionalManager != nullptr) {
        fractional_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(shell.fractionalManager, surface_.get()));
        wp_fractional_scale_v1_add_listener(fractional_.get(), &kFractionalListener, this);
    }
    if (shell.layerShell != nullptr) {
        layer_.reset(zwlr_layer_shell_v1_get_layer_surface(shell.layerShell, surface_.get(), output.Proxy(),
                                                          ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "zerpo"));
        zwlr_layer_surface_v1* layer = layer_.get();
        zwlr_layer_surface_v1_add_listener(layer, &kLayerListener, this);
        zwlr_layer_surface_v1_set_anchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // 0 leaves a dimension to the compositor, which is allowed only when the surface is
        // anchored to both opposite edges, as above.
        zwlr_layer_surface_v1_set_size(layer, 0, 0);
        // Over panels and bars too, whatever room they keep for themselves.
        zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
        // The scene takes the keyboard; the other surfaces never get its focus.
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer, scene ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                         : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    } else {
        xdgSurface_.reset(xdg_wm_base_get_xdg_surface(shell.wmBase, surface_.get()));
        xdg_surface_add_listener(xdgSurface_.get(), &kXdgSurfaceListener, this);
        toplevel_.reset(xdg_surface_get_toplevel(xdgSurface_.get()));
        xdg_toplevel_add_listener(toplevel_.get(), &kToplevelListener, this);
        xdg_toplevel_set_title(toplevel_.get(), title.c_str());
        xdg_toplevel_set_app_id(toplevel_.get(), "zerpo");
        xdg_toplevel_set_fullscreen(toplevel_.get(), output.Proxy());
    }
    wl_surface_commit(surface_.get());  // asks for the first configure
}

ShellSurface::~ShellSurface() {
    // The role before its surface, as the protocols ask.
    toplevel_.reset();
    xdgSurface_.reset();
    layer_.reset();
    // These extension objects belong to the surface, so they end while it still exists.
    fractional_.reset();
    viewport_.reset();
    surface_.reset();
}

// The first configure counts as a change whatever its size. After that, 1920x1080 sent twice gives
// `changed` false the second time, yet `Configured` is still called.
void ShellSurface::Configure(std::int32_t width, std::int32_t height) {
    const bool changed = !configured_ || width != width_ || height != height_;
    configured_ = true;
    width_ = width;
    height_ = height;
    events_.Configured(*this, changed);
}

void ShellSurface::OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                                    std::uint32_t height) {
    // Acknowledged first, so that a commit made by the receiver inside `Configured` already
    // answers this configure.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    static_cast<ShellSurface*>(data)->Configure(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
}

void ShellSurface::OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
    auto* s = static_cast<ShellSurface*>(data);
    s->events_.Closed(*s);  // may destroy it
}

void ShellSurface::OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
    auto* s = static_cast<ShellSurface*>(data);
    // Only noted: the size takes effect with the xdg_surface configure that closes the sequence.
    s->pendingWidth_ = width;
    s->pendingHeight_ = height;
}

// A request only; the surface stays until its owner destroys it.
void ShellSurface::OnToplevelClose(void* data, xdg_toplevel*) { static_cast<ShellSurface*>(data)->events_.CloseRequested(); }

void ShellSurface::OnXdgSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* s = static_cast<ShellSurface*>(data);
    xdg_surface_ack_configure(surface, serial);
    // A full-screen toplevel may be left to choose its size: the output's.
    std::int32_t w = s->pendingWidth_, h = s->pendingHeight_;
    // One missing dimension is enough to replace both: 0x0 on an output of 1920x1080 logical
    // pixels becomes 1920x1080.
    if (w <= 0 || h <= 0) {
        const TRect area = s->output_.Area();
        w = area.Width();
        h = area.Height();
    }
    s->Configure(w, h);
}

void ShellSurface::OnPreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    auto* s = static_cast<ShellSurface*>(data);
    const std::uint32_t before = s->preferred120_;
    // A repeated value is not reported.
    if (before == scale) return;
    s->preferred120_ = scale;
    // The receiver gets the old value as well, in 120ths like the new one: 180 means 1.5.
    s->events_.PreferredScaleChanged(*s, before);
}

}  // namespace zerpo::wayland
