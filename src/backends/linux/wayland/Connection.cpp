// The connection to the compositor and the globals bound once: see Connection.h.
#include "Connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include "DescriptorWait.h"
#include "MonotonicClock.h"
#include "Termination.h"
#include "forms/Exceptions.h"

namespace zerpo::wayland {
namespace {

// The socket as the user would look for it: WAYLAND_DISPLAY's name, or the inherited descriptor.
std::string SocketName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name != nullptr && *name != '\0') return name;
    return "WAYLAND_SOCKET";
}

}  // namespace

// Connects, collects the globals in one roundtrip and gives null unless they suffice for a show.
// When neither variable is set, `why` stays empty, which lets the caller tell an absent compositor
// from one that failed. Outputs and a seat announced meanwhile are kept until Listen().
std::unique_ptr<Connection> Connection::Open(std::string& why) {
    why.clear();
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* socket = std::getenv("WAYLAND_SOCKET");
    if ((name == nullptr || *name == '\0') && (socket == nullptr || *socket == '\0')) return nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        why = SocketName() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<Connection> connection(new Connection());
    // The connection owns the display from here on, so each early return below also disconnects
    // through the destructor.
    connection->display_ = display;
    connection->registry_.reset(wl_display_get_registry(display));
    // The listener keeps the raw pointer, so the object must stay at its address.
    wl_registry_add_listener(connection->registry_.get(), &kRegistryListener, connection.get());
    // The globals, then what the outputs say of themselves (their xdg-output is asked for by
    // whoever holds them, once the manager is known).
    if (wl_display_roundtrip(display) < 0) {
        why = SocketName() + " did not answer: " + std::strerror(wl_display_get_error(display));
        return nullptr;
    }
    if (!connection->compositor_ || !connection->shm_ || (!connection->layerShell_ && !connection->wmBase_)) {
        why = SocketName() + " offers no surface this show can use (compositor 4, shared memory, and layer-shell or xdg-shell)";
        return nullptr;
    }
    // For tests: the full-screen toplevels a compositor without layer-shell gets.
    const char* shell = std::getenv("ZERPO_WAYLAND_SHELL");
    const bool forceXdg = shell != nullptr && std::strcmp(shell, "xdg") == 0;
    // The test setting counts only where xdg-shell exists; with layer-shell alone it is ignored.
    connection->useLayerShell_ = connection->layerShell_ && !(forceXdg && connection->wmBase_);
    // Termination signals make a descriptor readable beside the display, so a signal between a
    // look and the wait is never lost.
    termination::Install();
    return connection;
}

// Hands over the outputs and the seat along with their ownership: they are cleared here so that
// the destructor does not destroy them too. Later announcements go straight to `events`, which
// must therefore live as long as events are dispatched.
void Connection::Listen(Events& events) {
    events_ = &events;
    for (const auto& [name, output] : outputs_) events.OutputAnnounced(name, output);
    outputs_.clear();
    if (seat_ != nullptr) events.SeatAnnounced(seat_);
    seat_ = nullptr;
}

Connection::~Connection() {
    // Only those that no listener has taken over.
    for (const auto& announced : outputs_) wl_output_destroy(announced.second);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    // The protocol objects go first (the members below, in reverse order, need the display).
    fractionalManager_.reset();
    outputManager_.reset();
    viewporter_.reset();
    wmBase_.reset();
    layerShell_.reset();
    shm_.reset();
    compositor_.reset();
    registry_.reset();
    if (display_ != nullptr) {
        // Sends the destroy requests still buffered before the socket closes.
        wl_display_flush(display_);
        wl_display_disconnect(display_);
    }
}

void Connection::OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t version) {
    auto& c = *static_cast<Connection*>(data);
    auto bind = [&](const wl_interface* type, std::uint32_t highest) {
        // Binding above the advertised version is a protocol error, so the lower one wins: with a
        // highest of 4, an advertised 9 binds 4 and an advertised 3 binds 3.
        return wl_registry_bind(registry, name, type, std::min(version, highest));
    };
    const std::string which = interface;
    if (which == wl_compositor_interface.name && version >= 4) {  // damage in buffer pixels
        c.compositor_.reset(static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4)));
    } else if (which == wl_shm_interface.name) {
        c.shm_.reset(static_cast<wl_shm*>(bind(&wl_shm_interface, 1)));
    } else if (which == wl_seat_interface.name && !c.seatBound_) {
        // A flag of its own, since `seat_` is null again after Listen(); further seats are
        // ignored.
        c.seatBound_ = true;
        auto* seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        if (c.events_ != nullptr) {
            c.events_->SeatAnnounced(seat);
        } else {
            c.seat_ = seat;
        }
    } else if (which == zwlr_layer_shell_v1_interface.name) {
        c.layerShell_.reset(static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4)));
    } else if (which == xdg_wm_base_interface.name) {
        c.wmBase_.reset(static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2)));
        // The pings have to be answered, or the compositor may take the client for hung.
        xdg_wm_base_add_listener(c.wmBase_.get(), &kWmBaseListener, &c);
    } else if (which == wp_viewporter_interface.name) {
        c.viewporter_.reset(static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1)));
    } else if (which == zxdg_output_manager_v1_interface.name) {
        c.outputManager_.reset(static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3)));
    } else if (which == wp_fractional_scale_manager_v1_interface.name) {
        c.fractionalManager_.reset(
            static_cast<wp_fractional_scale_manager_v1*>(bind(&wp_fractional_scale_manager_v1_interface, 1)));
    } else if (which == wl_output_interface.name && version >= 2) {  // scale and done
        auto* output = static_cast<wl_output*>(bind(&wl_output_interface, 4));
        if (c.events_ != nullptr) {
            c.events_->OutputAnnounced(name, output);
        } else {
            // The name is kept with the output because a removal gives nothing else to find it by.
            c.outputs_.emplace_back(name, output);
        }
    }
}

void Connection::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    // Of what we use, only outputs go.
    auto& c = *static_cast<Connection*>(data);
    // After Listen() the outputs belong to the listener, which gets the name of whatever global
    // went and has to pick out its own.
    if (c.events_ != nullptr) {
        c.events_->GlobalRemoved(name);
        return;
    }
    for (auto it = c.outputs_.begin(); it != c.outputs_.end(); ++it) {
        if (it->first != name) continue;
        wl_output_destroy(it->second);
        c.outputs_.erase(it);
        return;
    }
}

void Connection::OnPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }

[[noreturn]] void Connection::Fail() const {
    const int error = wl_display_get_error(display_);
    // EPROTO means the compositor rejected a request; only then are there a code and an object to
    // name.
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

// Dispatches events while it waits, so listeners can run inside this call.
void Connection::Roundtrip() {
    if (wl_display_roundtrip(display_) < 0) Fail();
}

// The result is not needed: what a full socket does not take stays buffered, and Wait() sends it.
void Connection::Flush() { wl_display_flush(display_); }

// Sends what is buffered, sleeps until events, the timeout or a termination signal, then
// dispatches. True means that termination was requested. Once wl_display_prepare_read succeeds,
// each way out must either read or cancel, or the announced read stays open.
bool Connection::Wait(int timeoutMs) {
    // Preparing fails while events are still queued. Dispatching them first keeps us from sleeping
    // on work that has already arrived.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) Fail();
    }
    // What we asked for must reach the compositor before we sleep; a full socket waits for room,
    // or for a termination signal: a compositor that reads nothing more must not keep us.
    while (wl_display_flush(display_) < 0) {
        // EAGAIN is the full socket; any other error is a lost connection.
        if (errno != EAGAIN) {
            wl_display_cancel_read(display_);
            Fail();
        }
        pollfd out{wl_display_get_fd(display_), POLLOUT, 0};
        if (WaitForDescriptors(std::span(&out, 1), std::nullopt) == Woken::Termination) {
            wl_display_cancel_read(display_);
            return true;
        }
    }
    pollfd in{wl_display_get_fd(display_), POLLIN, 0};
    // The wait takes a point in time: 16 ms asked for at 1000 ends at 1016. A negative timeout
    // counts as 0, a mere look.
    const Woken woken = WaitForDescriptors(std::span(&in, 1), MonotonicMs() + static_cast<std::uint64_t>(std::max(timeoutMs, 0)));
    // An error or hangup is read as well, so that the read reports the loss and Fail() throws.
    if (woken != Woken::Failed && (in.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display_) < 0) Fail();
    } else {
        wl_display_cancel_read(display_);
    }
    // Asked before the dispatch, whose result it does not change: events already read still reach
    // their listeners when a signal came.
    const bool signalled = termination::Requested();
    if (wl_display_dispatch_pending(display_) < 0) Fail();
    return signalled;
}

}  // namespace zerpo::wayland
