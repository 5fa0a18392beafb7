// Ownership of the idle protocols' objects: each is ended exactly once, by whoever holds it, with
// the request its interface has for that (release where the bound version has it).
#pragma once
#include <memory>

#include <wayland-client.h>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace zerpo::idle {

struct WaylandObjectEnd {
    void operator()(wl_display* p) const { wl_display_disconnect(p); }
    void operator()(wl_registry* p) const { wl_registry_destroy(p); }
    void operator()(wl_seat* p) const {
        if (wl_seat_get_version(p) >= WL_SEAT_RELEASE_SINCE_VERSION) {
            wl_seat_release(p);
        } else {
            wl_seat_destroy(p);
        }
    }
    void operator()(ext_idle_notifier_v1* p) const { ext_idle_notifier_v1_destroy(p); }
    void operator()(ext_idle_notification_v1* p) const { ext_idle_notification_v1_destroy(p); }
    void operator()(org_kde_kwin_idle* p) const { org_kde_kwin_idle_destroy(p); }
    void operator()(org_kde_kwin_idle_timeout* p) const { org_kde_kwin_idle_timeout_release(p); }
};

template <typename T>
using Owned = std::unique_ptr<T, WaylandObjectEnd>;

}  // namespace zerpo::idle
