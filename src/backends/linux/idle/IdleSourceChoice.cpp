// The order of the idle signals.
#include "IdleSourceChoice.h"

namespace zerpo::idle {

// The Watcher probes in this same order and stops early, so a false offer may mean that a source
// was not tried because an earlier one answered.
IdleSourceKind ChooseIdleSource(const IdleOffers& offers) {
    if (offers.extIdleNotifier) return IdleSourceKind::ExtIdleNotifier;
    if (offers.kdeIdle) return IdleSourceKind::KdeIdle;
    if (offers.mutterMonitor) return IdleSourceKind::MutterMonitor;
    if (offers.x11Saver && !offers.waylandSession) return IdleSourceKind::X11Saver;
    return IdleSourceKind::None;
}

// The watcher writes this name to its log after "source".
std::string_view IdleSourceName(IdleSourceKind kind) {
    switch (kind) {
    case IdleSourceKind::None: return "none";
    case IdleSourceKind::ExtIdleNotifier: return "ext_idle_notifier_v1";
    case IdleSourceKind::KdeIdle: return "org_kde_kwin_idle";
    case IdleSourceKind::MutterMonitor: return "org.gnome.Mutter.IdleMonitor";
    case IdleSourceKind::X11Saver: return "the X server's idle time (IDLETIME)";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "none";
}

}  // namespace zerpo::idle
