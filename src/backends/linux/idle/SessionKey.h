// What makes a session, for "one watcher per session": the user and the display the watcher
// watches. That is the Wayland compositor's socket where WAYLAND_DISPLAY names one, else the X
// display (its screen number dropped: one server, one idle time), else the session bus.
#pragma once
#include <string>

namespace zerpo::idle {

struct SessionPlaces {
    const char* waylandDisplay = nullptr;  // $WAYLAND_DISPLAY
    const char* runtimeDir = nullptr;      // $XDG_RUNTIME_DIR
    const char* display = nullptr;         // $DISPLAY
    const char* sessionBus = nullptr;      // $DBUS_SESSION_BUS_ADDRESS
};

// "wayland:/run/user/1000/wayland-0", "x11::0", "bus:unix:path=..."; "" when none is set.
std::string SessionKey(const SessionPlaces& places);

// The abstract socket name a watcher of `uid` holds for the session: short whatever the key.
std::string WatcherLockName(unsigned uid, const std::string& key);

}  // namespace zerpo::idle
