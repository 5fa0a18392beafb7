// The X server's own screen saver as an idle signal: its timeout set to the idle time, its
// ScreenSaverNotify events (MIT-SCREEN-SAVER, libXss) telling when it turns on and off. A client
// holding XScreenSaverSuspend (a video player) keeps it off: the server applies that itself.
#pragma once
#include <memory>

#include "IdleSource.h"

namespace zerpo::idle {

class X11IdleSource : public IdleSource {
public:
    // The display in $DISPLAY, if it answers and has the extension.
    static std::unique_ptr<X11IdleSource> Connect();
    ~X11IdleSource() override;

    bool Start(std::uint64_t idleMs, IdleListener& listener, std::string& error) override;
    void ShowStarting() override;

private:
    struct Impl;
    explicit X11IdleSource(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zerpo::idle
