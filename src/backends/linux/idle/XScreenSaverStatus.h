// XScreenSaver's own account of the lock: the daemon keeps its state in the root window's
// _SCREENSAVER_STATUS property (its first item the atom LOCK while locked), which
// `xscreensaver-command -time` reads too. Read on a connection of its own, so that the X idle
// source's connection stays as it is.
#pragma once
#include <functional>
#include <memory>

namespace zerpo::idle {

class XScreenSaverStatus {
public:
    // Nothing without an X display in $DISPLAY. `onLock` runs when the daemon locks.
    static std::unique_ptr<XScreenSaverStatus> Connect(std::function<void()> onLock);
    ~XScreenSaverStatus();

    // Whether XScreenSaver's daemon runs on the display (it has set the property).
    bool Present();
    bool Locked();

    struct Impl;

private:
    explicit XScreenSaverStatus(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zerpo::idle
