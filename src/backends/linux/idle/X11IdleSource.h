// The X server's idle time as an idle signal, read without changing any of the server's settings:
// two alarms on the SYNC extension's IDLETIME counter (idle for the time; input after it), as the
// desktops' own idle monitors do. A client holding XScreenSaverSuspend (a video player) keeps the
// session from counting as idle; players that send XResetScreenSaver reset the counter itself.
#pragma once
#include <memory>

#include "IdleSource.h"

namespace zerpo::idle {

class X11IdleSource : public IdleSource {
public:
    // The display in $DISPLAY, if it answers and has the SYNC extension's IDLETIME counter.
    static std::unique_ptr<X11IdleSource> Connect();
    ~X11IdleSource() override;

    bool Start(std::uint64_t idleMs, IdleListener& listener, std::string& error) override;

    struct Impl;

private:
    explicit X11IdleSource(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zerpo::idle
