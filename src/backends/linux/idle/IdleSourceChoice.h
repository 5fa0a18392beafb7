// Which of the session's idle signals the watcher listens to, from what the session offers.
#pragma once
#include <string_view>

namespace zerpo::idle {

enum class IdleSourceKind {
    None,
    ExtIdleNotifier,  // the Wayland compositor's ext_idle_notifier_v1
    KdeIdle,          // the Wayland compositor's org_kde_kwin_idle
    MutterMonitor,    // GNOME's org.gnome.Mutter.IdleMonitor on the session bus
    X11Saver,         // the X server's IDLETIME counter (the SYNC extension's alarms)
};

struct IdleOffers {
    bool waylandSession = false;  // a Wayland compositor answered
    bool extIdleNotifier = false;
    bool kdeIdle = false;
    bool mutterMonitor = false;
    bool x11Saver = false;
};

// The first offered of: ext_idle_notifier_v1, org_kde_kwin_idle, mutter's monitor, the X server's
// saver. In a Wayland session the X server (XWayland) sees only its own clients' input, so its
// saver would call a session idle while the user types into Wayland windows: it is never chosen.
IdleSourceKind ChooseIdleSource(const IdleOffers& offers);

std::string_view IdleSourceName(IdleSourceKind kind);

}  // namespace zerpo::idle
