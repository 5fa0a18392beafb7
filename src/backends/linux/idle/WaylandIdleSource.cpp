// The Wayland idle protocols: the registry's globals, one notification for the first seat, and the
// display's socket on the GLib loop.
#include "WaylandIdleSource.h"

#include <glib-unix.h>
#include <glib.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "WaylandObjects.h"

namespace zerpo::idle {

// Connects to the compositor, collects the seat and idle managers it announces, requests one
// notification for the idle time, and turns the compositor's events into SessionIdle,
// SessionActive and SessionGone calls on the listener. Connect comes first and fills in the
// offers, Use then picks the protocol, and Start creates the notification and puts the socket on
// the GLib loop. The Wayland and GLib callbacks receive the address of this struct as their data,
// so it lives on the heap and stays put when its ownership moves into the source.
struct WaylandIdleSource::Impl {
    // Declared display first: members end in reverse order, the display's connection last.
    Owned<wl_display> display;
    Owned<wl_registry> registry;
    Owned<wl_seat> seat;
    Owned<ext_idle_notifier_v1> extNotifier;
    Owned<org_kde_kwin_idle> kdeIdle;
    // Declared after the seat and the managers they are made from, so the notifications end before
    // those do.
    Owned<ext_idle_notification_v1> extNotification;
    Owned<org_kde_kwin_idle_timeout> kdeTimeout;
    IdleSourceKind kind = IdleSourceKind::None;
    IdleListener* listener = nullptr;
    guint fdSource = 0;

    ~Impl() {
        // Runs before the members are released, so the loop cannot call OnReadable on a closed
        // display.
        if (fdSource != 0) g_source_remove(fdSource);
    }

    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        auto* self = static_cast<Impl*>(data);
        // Version 1 of each: all we use.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat == nullptr) {
            self->seat.reset(static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1)));
        } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 && self->extNotifier == nullptr) {
            self->extNotifier.reset(static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1)));
        } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0 && self->kdeIdle == nullptr) {
            self->kdeIdle.reset(
                static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1)));
        }
    }
    // Empty but needed: libwayland aborts when an event arrives for a listener entry that is null.
    static void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

    static void OnIdled(void* data, ext_idle_notification_v1*) { static_cast<Impl*>(data)->listener->SessionIdle(); }
    static void OnResumed(void* data, ext_idle_notification_v1*) {
        static_cast<Impl*>(data)->listener->SessionActive();
    }
    static void OnKdeIdle(void* data, org_kde_kwin_idle_timeout*) {
        static_cast<Impl*>(data)->listener->SessionIdle();
    }
    static void OnKdeResumed(void* data, org_kde_kwin_idle_timeout*) {
        static_cast<Impl*>(data)->listener->SessionActive();
    }

    static gboolean OnReadable(gint, GIOCondition, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Dispatch waits when no event has arrived, so it runs only once GLib reports the socket
        // ready. The flush sends requests the handlers may have queued.
        if (wl_display_dispatch(self->display.get()) < 0 || wl_display_flush(self->display.get()) < 0) {
            // A protocol error is ours to report; a closed socket is the session ending.
            if (wl_display_get_error(self->display.get()) == EPROTO) {
                std::fprintf(stderr, "zerpo: the Wayland compositor reported a protocol error\n");
            }
            // Returning G_SOURCE_REMOVE makes GLib drop the source, so the id is cleared first to
            // keep the destructor from removing it again.
            self->fdSource = 0;
            self->listener->SessionGone();
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }
};

namespace {

// The listener tables have static storage because libwayland keeps the pointer it is given, not a
// copy.
const wl_registry_listener kRegistryListener = {.global = WaylandIdleSource::Impl::OnGlobal,
                                                .global_remove = WaylandIdleSource::Impl::OnGlobalRemove};
const ext_idle_notification_v1_listener kExtListener = {.idled = WaylandIdleSource::Impl::OnIdled,
                                                        .resumed = WaylandIdleSource::Impl::OnResumed};
const org_kde_kwin_idle_timeout_listener kKdeListener = {.idle = WaylandIdleSource::Impl::OnKdeIdle,
                                                         .resumed = WaylandIdleSource::Impl::OnKdeResumed};

}  // namespace

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::Connect(IdleOffers& offers) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // Checked here because libwayland falls back to "wayland-0" when the variable is unset.
    if (name == nullptr || *name == '\0') return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display.reset(wl_display_connect(nullptr));
    if (impl->display == nullptr) return nullptr;
    impl->registry.reset(wl_display_get_registry(impl->display.get()));
    wl_registry_add_listener(impl->registry.get(), &kRegistryListener, impl.get());
    // The globals arrive during this round trip, so the listener has to be added before it. A
    // failure returns with the offers untouched.
    if (wl_display_roundtrip(impl->display.get()) < 0) return nullptr;
    offers.waylandSession = true;
    // Without a seat there is no input to be idle from.
    offers.extIdleNotifier = impl->seat != nullptr && impl->extNotifier != nullptr;
    offers.kdeIdle = impl->seat != nullptr && impl->kdeIdle != nullptr;
    return std::unique_ptr<WaylandIdleSource>(new WaylandIdleSource(std::move(impl)));
}

WaylandIdleSource::WaylandIdleSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here, where Impl is complete, as its unique_ptr needs.
WaylandIdleSource::~WaylandIdleSource() = default;

void WaylandIdleSource::Use(IdleSourceKind kind) { impl_->kind = kind; }

bool WaylandIdleSource::Start(std::uint64_t idleMs, IdleListener& listener, std::string& error) {
    Impl& w = *impl_;
    // Set before any notification exists, since the event handlers use it without a check.
    w.listener = &listener;
    // Both protocols take 32-bit milliseconds, so idleMs must not exceed 4294967295, about 49
    // days.
    const auto timeout = static_cast<uint32_t>(idleMs);
    // Any kind other than ExtIdleNotifier takes the KDE branch. The kind given to Use must be one
    // that Connect offered, because its manager and the seat are used here.
    if (w.kind == IdleSourceKind::ExtIdleNotifier) {
        w.extNotification.reset(
            ext_idle_notifier_v1_get_idle_notification(w.extNotifier.get(), timeout, w.seat.get()));
        ext_idle_notification_v1_add_listener(w.extNotification.get(), &kExtListener, &w);
    } else {
        w.kdeTimeout.reset(org_kde_kwin_idle_get_idle_timeout(w.kdeIdle.get(), w.seat.get(), timeout));
        org_kde_kwin_idle_timeout_add_listener(w.kdeTimeout.get(), &kKdeListener, &w);
    }
    // Makes the compositor handle the request now, so a refusal shows up as an error from Start.
    // Idle events can be dispatched during this call, so the listener must be ready for them
    // before Start returns.
    if (wl_display_roundtrip(w.display.get()) < 0) {
        error = "the Wayland compositor refused the idle notification";
        return false;
    }
    // Hang-up and error conditions are watched too, so a closed connection reaches OnReadable and
    // ends in SessionGone.
    w.fdSource = g_unix_fd_add(wl_display_get_fd(w.display.get()), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                               Impl::OnReadable, &w);
    return true;
}

}  // namespace zerpo::idle
