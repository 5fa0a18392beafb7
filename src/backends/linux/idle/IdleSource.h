// One of the session's idle signals, as the watcher hears it: the session went idle, input came
// back, the session is gone. Each source listens on the thread's default GLib main context.
#pragma once
#include <cstdint>
#include <string>

namespace zerpo::idle {

class IdleListener {
public:
    virtual ~IdleListener() = default;
    virtual void SessionIdle() = 0;    // idle for the time asked for
    virtual void SessionActive() = 0;  // input after an idle time
    virtual void SessionGone() = 0;    // the compositor, the bus or the X server went away
};

class IdleSource {
public:
    virtual ~IdleSource() = default;
    // Asks to be told of idle times of `idleMs`; the error's text when the session refuses.
    virtual bool Start(std::uint64_t idleMs, IdleListener& listener, std::string& error) = 0;
};

}  // namespace zerpo::idle
