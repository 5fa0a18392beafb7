// The connection to the compositor: the display and its registry, the globals the show binds once
// (compositor, shared memory, the shells, viewporter, xdg-output, fractional scale), the wait on
// the display beside the termination descriptor, and the protocol's errors as exceptions.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wayland-client.h>

#include "Proxy.h"
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace zerpo::wayland {

class Connection {
public:
    // What the registry announces beyond the globals bound here, and what it takes away.
    class Events {
    public:
        virtual void OutputAnnounced(std::uint32_t name, wl_output* output) = 0;  // handed over
        virtual void SeatAnnounced(wl_seat* seat) = 0;                            // handed over
        virtual void GlobalRemoved(std::uint32_t name) = 0;

    protected:
        ~Events() = default;
    };

    // Connects to the compositor that WAYLAND_DISPLAY (or WAYLAND_SOCKET) names and reads its
    // globals. Null where none is named (`why` left empty) or it cannot be reached or lacks what the
    // show needs (`why` says what happened, for a line to the user).
    static std::unique_ptr<Connection> Open(std::string& why);
    // Hands the outputs and the seat announced so far to `events`, and those announced later.
    void Listen(Events& events);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    wl_display* Display() const { return display_; }
    wl_compositor* Compositor() const { return compositor_.get(); }
    wl_shm* Shm() const { return shm_.get(); }
    // Null where the compositor has no layer-shell, or the full-screen toplevels are wanted.
    zwlr_layer_shell_v1* LayerShell() const { return useLayerShell_ ? layerShell_.get() : nullptr; }
    xdg_wm_base* WmBase() const { return wmBase_.get(); }
    wp_viewporter* Viewporter() const { return viewporter_.get(); }
    zxdg_output_manager_v1* OutputManager() const { return outputManager_.get(); }
    wp_fractional_scale_manager_v1* FractionalManager() const { return fractionalManager_.get(); }

    void Roundtrip();
    // Sends what was asked for.
    void Flush();
    // Waits up to `timeoutMs` for the display or a termination signal and dispatches what came;
    // true when a signal asks the show to end.
    bool Wait(int timeoutMs);
    // Throws what went wrong with the connection.
    [[noreturn]] void Fail() const;

private:
    Connection() = default;
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    static void OnPing(void* data, xdg_wm_base* base, std::uint32_t serial);
    static constexpr wl_registry_listener kRegistryListener{.global = OnGlobal, .global_remove = OnGlobalRemove};
    static constexpr xdg_wm_base_listener kWmBaseListener{.ping = OnPing};

    Events* events_ = nullptr;
    wl_display* display_ = nullptr;  // disconnected last, after every object below
    // Announced before anyone listened.
    std::vector<std::pair<std::uint32_t, wl_output*>> outputs_;
    wl_seat* seat_ = nullptr;
    Owned<wl_registry> registry_;
    Owned<wl_compositor> compositor_;
    Owned<wl_shm> shm_;
    Owned<zwlr_layer_shell_v1> layerShell_;
    Owned<xdg_wm_base> wmBase_;
    Owned<wp_viewporter> viewporter_;
    Owned<zxdg_output_manager_v1> outputManager_;
    Owned<wp_fractional_scale_manager_v1> fractionalManager_;
    bool seatBound_ = false;
    bool useLayerShell_ = false;
};

}  // namespace zerpo::wayland
