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

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace zerpo::idle {

struct WaylandIdleSource::Impl {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    ext_idle_notifier_v1* extNotifier = nullptr;
    org_kde_kwin_idle* kdeIdle = nullptr;
    ext_idle_notification_v1* extNotification = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout = nullptr;
    IdleSourceKind kind = IdleSourceKind::None;
    IdleListener* listener = nullptr;
    guint fdSource = 0;

    ~Impl() {
        if (fdSource != 0) g_source_remove(fdSource);
        if (extNotification != nullptr) ext_idle_notification_v1_destroy(extNotification);
        if (kdeTimeout != nullptr) org_kde_kwin_idle_timeout_release(kdeTimeout);
        if (extNotifier != nullptr) ext_idle_notifier_v1_destroy(extNotifier);
        if (kdeIdle != nullptr) org_kde_kwin_idle_destroy(kdeIdle);
        if (seat != nullptr) wl_seat_destroy(seat);
        if (registry != nullptr) wl_registry_destroy(registry);
        if (display != nullptr) wl_display_disconnect(display);
    }

    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        auto* self = static_cast<Impl*>(data);
        // Version 1 of each: all we use.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat == nullptr) {
            self->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
            self->extNotifier = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
        } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
            self->kdeIdle =
                static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
        }
    }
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
        if (wl_display_dispatch(self->display) < 0 || wl_display_flush(self->display) < 0) {
            // A protocol error is ours to report; a closed socket is the session ending.
            if (wl_display_get_error(self->display) == EPROTO) {
                std::fprintf(stderr, "zerpo: the Wayland compositor reported a protocol error\n");
            }
            self->fdSource = 0;
            self->listener->SessionGone();
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }
};

namespace {

const wl_registry_listener kRegistryListener = {WaylandIdleSource::Impl::OnGlobal,
                                                WaylandIdleSource::Impl::OnGlobalRemove};
const ext_idle_notification_v1_listener kExtListener = {WaylandIdleSource::Impl::OnIdled,
                                                        WaylandIdleSource::Impl::OnResumed};
const org_kde_kwin_idle_timeout_listener kKdeListener = {WaylandIdleSource::Impl::OnKdeIdle,
                                                         WaylandIdleSource::Impl::OnKdeResumed};

}  // namespace

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::Connect(IdleOffers& offers) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0') return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = wl_display_connect(nullptr);
    if (impl->display == nullptr) return nullptr;
    impl->registry = wl_display_get_registry(impl->display);
    wl_registry_add_listener(impl->registry, &kRegistryListener, impl.get());
    if (wl_display_roundtrip(impl->display) < 0) return nullptr;
    offers.waylandSession = true;
    // Without a seat there is no input to be idle from.
    offers.extIdleNotifier = impl->seat != nullptr && impl->extNotifier != nullptr;
    offers.kdeIdle = impl->seat != nullptr && impl->kdeIdle != nullptr;
    return std::unique_ptr<WaylandIdleSource>(new WaylandIdleSource(std::move(impl)));
}

WaylandIdleSource::WaylandIdleSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WaylandIdleSource::~WaylandIdleSource() = default;

void WaylandIdleSource::Use(IdleSourceKind kind) { impl_->kind = kind; }

bool WaylandIdleSource::Start(std::uint64_t idleMs, IdleListener& listener, std::string& error) {
    Impl& w = *impl_;
    w.listener = &listener;
    const auto timeout = static_cast<uint32_t>(idleMs);
    if (w.kind == IdleSourceKind::ExtIdleNotifier) {
        w.extNotification = ext_idle_notifier_v1_get_idle_notification(w.extNotifier, timeout, w.seat);
        ext_idle_notification_v1_add_listener(w.extNotification, &kExtListener, &w);
    } else {
        w.kdeTimeout = org_kde_kwin_idle_get_idle_timeout(w.kdeIdle, w.seat, timeout);
        org_kde_kwin_idle_timeout_add_listener(w.kdeTimeout, &kKdeListener, &w);
    }
    if (wl_display_roundtrip(w.display) < 0) {
        error = "the Wayland compositor refused the idle notification";
        return false;
    }
    w.fdSource = g_unix_fd_add(wl_display_get_fd(w.display), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                               Impl::OnReadable, &w);
    return true;
}

}  // namespace zerpo::idle
