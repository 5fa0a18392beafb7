// Whether an application keeps the session from idling, asked of every service that takes
// inhibitions in this session: GNOME's session manager, KDE's and XFCE's power daemons
// (org.freedesktop.PowerManagement.Inhibit), logind's idle inhibitors, and the watcher's own
// org.freedesktop.ScreenSaver where nobody else serves it. Wayland idle inhibitors and X11
// suspensions never reach here: the compositor and the X server hold the idle time back.
#pragma once
#include <gio/gio.h>

#include <memory>
#include <string>

#include "ScreenSaverService.h"

namespace zerpo::idle {

class IdleInhibitions {
public:
    // Either bus may be nullptr.
    IdleInhibitions(GDBusConnection* bus, GDBusConnection* system);
    ~IdleInhibitions();
    IdleInhibitions(const IdleInhibitions&) = delete;
    IdleInhibitions& operator=(const IdleInhibitions&) = delete;

    // Whether an inhibition holds now; `source` says which service reported it, or, when none
    // holds but a service takes inhibitions nobody can ask about, "unseen: ...".
    bool Held(std::string& source);

private:
    GDBusConnection* bus_;
    GDBusConnection* system_;
    std::unique_ptr<ScreenSaverService> screenSaver_;
};

}  // namespace zerpo::idle
