// The watcher's loop: the chosen idle source, the show as a child process, the session's
// inhibitors, termination by signal, all on one GLib main loop that sleeps between events. It
// lives in a module of its own (zerpo-idle.so), which the program loads only for --when-idle, so
// that the show never maps GLib and the session libraries the watcher needs.
//
// Supports: idle times from the Wayland compositor (ext_idle_notifier_v1, org_kde_kwin_idle), from
// GNOME's idle monitor (followed across its restarts), or from the X server's IDLETIME counter,
// whose saver settings it never writes; applications' inhibitions (Wayland idle inhibitors,
// org.freedesktop.ScreenSaver, which it serves itself where nobody does, PowerManagement and
// KDE's policy agent, GNOME's session inhibitors, logind's idle inhibitors, XScreenSaverSuspend
// and reset heartbeats); the session's lock (the lockers' D-Bus interfaces, XScreenSaver's status,
// logind), which ends a running show and keeps the next away; one watcher per session; the end
// of the session (its bus, its session manager, its display).
// Leaves out: a lock that tells nobody (a locker started by hand on a desktop without logind),
// and a Wayland session watched through XWayland, which sees only X clients' input.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zerpo::idle {

struct WatcherOptions {
    std::string program;                 // the name for error lines
    std::string executable;              // the show's program: our own file
    std::vector<std::string> showArgs;   // its arguments: /s and the scale, if one was given
    std::uint64_t idleMs = 0;
    int terminationFd = -1;              // readable once SIGTERM or SIGINT has come
};

// Watches until the session ends or termination is asked for (status 0); 1 when no idle signal
// can be had.
int RunWatcher(const WatcherOptions& options);

// The module's one export, `extern "C" int zerpo_idle_watcher_N(const WatcherOptions&)`, which
// runs RunWatcher. N counts changes of WatcherOptions, so that a module of another build is
// refused by name, never called.
#define ZERPO_IDLE_WATCHER_ENTRY zerpo_idle_watcher_1
#define ZERPO_IDLE_WATCHER_STRING(name) #name
#define ZERPO_IDLE_WATCHER_NAME(name) ZERPO_IDLE_WATCHER_STRING(name)
using WatcherEntry = int (*)(const WatcherOptions&);

}  // namespace zerpo::idle
