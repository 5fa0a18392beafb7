// A surface of the show on one output: a layer surface above everything where the compositor has
// layer-shell, else a full-screen xdg toplevel; its viewport, and for the scene the fractional
// scale the compositor prefers. Destroyed with everything it made.
#pragma once
#include <cstdint>
#include <string>

#include "Proxy.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace zerpo::wayland {

class Output;

// What surfaces are made with.
struct Shell {
    wl_compositor* compositor = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;  // null: full-screen toplevels
    xdg_wm_base* wmBase = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalManager = nullptr;  // null: the scale is not asked for
};

class ShellSurface {
public:
    // What the compositor says of the surface. A receiver may destroy the surface from Closed.
    class Events {
    public:
        // Configured, `changed` when the size is new (or the first); otherwise the configure wants
        // only a commit.
        virtual void Configured(ShellSurface& surface, bool changed) = 0;
        // The compositor took it away (its output is going).
        virtual void Closed(ShellSurface& surface) = 0;
        // The user asked the toplevel to close.
        virtual void CloseRequested() = 0;
        // `before120`: the scale it preferred before; 0 when this is the first it says.
        virtual void PreferredScaleChanged(ShellSurface& surface, std::uint32_t before120) = 0;

    protected:
        ~Events() = default;
    };

    // Asks for the first configure. `scene`: takes the keyboard, and asks for the preferred scale.
    ShellSurface(const Shell& shell, Output& output, bool scene, const std::string& title, Events& events);
    ~ShellSurface();
    ShellSurface(const ShellSurface&) = delete;
    ShellSurface& operator=(const ShellSurface&) = delete;

    wl_surface* Surface() const { return surface_.get(); }
    wp_viewport* Viewport() const { return viewport_.get(); }
    Output& On() const { return output_; }
    bool Scene() const { return scene_; }
    bool Configured() const { return configured_; }
    std::int32_t Width() const { return width_; }   // logical, as configured
    std::int32_t Height() const { return height_; }
    std::uint32_t Preferred120() const { return preferred120_; }  // 0: none said

private:
    void Configure(std::int32_t width, std::int32_t height);
    static void OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                                 std::uint32_t height);
    static void OnLayerClosed(void* data, zwlr_layer_surface_v1*);
    static void OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*);
    static void OnToplevelClose(void* data, xdg_toplevel*);
    static void OnToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
    static void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
    static void OnXdgSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
    static void OnPreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale);
    static constexpr zwlr_layer_surface_v1_listener kLayerListener{.configure = OnLayerConfigure,
                                                                        .closed = OnLayerClosed};
    static constexpr xdg_toplevel_listener kToplevelListener{.configure = OnToplevelConfigure,
                                                             .close = OnToplevelClose,
                                                             .configure_bounds = OnToplevelBounds,
                                                             .wm_capabilities = OnToplevelCapabilities};
    static constexpr xdg_surface_listener kXdgSurfaceListener{.configure = OnXdgSurfaceConfigure};
    static constexpr wp_fractional_scale_v1_listener kFractionalListener{.preferred_scale = OnPreferredScale};

    Output& output_;
    const bool scene_;
    Events& events_;
    // Declared in the order they are made: destroyed the other way round, the surface last.
    Owned<wl_surface> surface_;
    Owned<wp_viewport> viewport_;
    Owned<wp_fractional_scale_v1> fractional_;
    Owned<zwlr_layer_surface_v1> layer_;
    Owned<xdg_surface> xdgSurface_;
    Owned<xdg_toplevel> toplevel_;
    std::uint32_t preferred120_ = 0;
    std::int32_t width_ = 0, height_ = 0;
    std::int32_t pendingWidth_ = 0, pendingHeight_ = 0;  // a toplevel's, until its surface's configure
    bool configured_ = false;
};

}  // namespace zerpo::wayland
