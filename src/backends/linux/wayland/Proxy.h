// Ownership of the protocol's objects: each is ended exactly once, by whoever holds it, with the
// request its interface has for that (release where the bound version has it, so that the
// compositor forgets the object too).
#pragma once
#include <memory>

#include <wayland-client.h>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace zerpo::wayland {

// Ends Wayland objects through one deleter type, whose overload is chosen by the pointer's type.
// Objects without a versioned release simply get their interface's destroy call, while outputs,
// seats, pointers and keyboards first look at the version they were bound with. `Owned` joins this
// deleter to a unique_ptr, so an object is ended when its holder is reset or goes out of scope. A
// new interface needs an overload here before `Owned` can end it.
struct ProxyEnd {
    void operator()(wl_registry* p) const { wl_registry_destroy(p); }
    void operator()(wl_compositor* p) const { wl_compositor_destroy(p); }
    void operator()(wl_shm* p) const { wl_shm_destroy(p); }
    void operator()(wl_surface* p) const { wl_surface_destroy(p); }
    void operator()(wl_buffer* p) const { wl_buffer_destroy(p); }
    void operator()(wl_callback* p) const { wl_callback_destroy(p); }
    void operator()(zwlr_layer_shell_v1* p) const { zwlr_layer_shell_v1_destroy(p); }
    void operator()(zwlr_layer_surface_v1* p) const { zwlr_layer_surface_v1_destroy(p); }
    void operator()(xdg_wm_base* p) const { xdg_wm_base_destroy(p); }
    void operator()(xdg_surface* p) const { xdg_surface_destroy(p); }
    void operator()(xdg_toplevel* p) const { xdg_toplevel_destroy(p); }
    void operator()(wp_viewporter* p) const { wp_viewporter_destroy(p); }
    void operator()(wp_viewport* p) const { wp_viewport_destroy(p); }
    void operator()(zxdg_output_manager_v1* p) const { zxdg_output_manager_v1_destroy(p); }
    void operator()(zxdg_output_v1* p) const { zxdg_output_v1_destroy(p); }
    void operator()(wp_fractional_scale_manager_v1* p) const { wp_fractional_scale_manager_v1_destroy(p); }
    void operator()(wp_fractional_scale_v1* p) const { wp_fractional_scale_v1_destroy(p); }
    void operator()(wl_output* p) const {
        // Sending release to an object bound below that version would be a protocol error, which
        // ends the whole connection.
        if (wl_output_get_version(p) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
            wl_output_release(p);
        } else {
            // Frees the client's proxy only; the older interface has no request to tell the
            // compositor.
            wl_output_destroy(p);
        }
    }
    void operator()(wl_seat* p) const {
        // The version is the bound object's, not the highest the compositor offers.
        if (wl_seat_get_version(p) >= WL_SEAT_RELEASE_SINCE_VERSION) {
            wl_seat_release(p);
        } else {
            wl_seat_destroy(p);
        }
    }
    void operator()(wl_pointer* p) const {
        // A pointer takes its version from the seat that created it, as a keyboard does.
        if (wl_pointer_get_version(p) >= WL_POINTER_RELEASE_SINCE_VERSION) {
            wl_pointer_release(p);
        } else {
            wl_pointer_destroy(p);
        }
    }
    void operator()(wl_keyboard* p) const {
        if (wl_keyboard_get_version(p) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
            wl_keyboard_release(p);
        } else {
            wl_keyboard_destroy(p);
        }
    }
};

// A unique_ptr does not call its deleter on null, so the version lookups above get a real object.
template <typename T>
using Owned = std::unique_ptr<T, ProxyEnd>;

}  // namespace zerpo::wayland
