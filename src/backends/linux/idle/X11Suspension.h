// Whether an X client holds XScreenSaverSuspend, as video players call it. The server reports no
// suspension, so the watcher hears the requests themselves (the RECORD extension, on connections of
// its own) and drops a client's hold when it leaves; where the server's own saver has a timeout,
// its state staying off past that timeout tells of a hold taken before the watcher started.
#pragma once
#include <X11/Xlib.h>

#include <map>
#include <memory>

namespace zerpo::idle {

class X11Suspension {
public:
    // Follows the suspensions on `display`'s server; the heuristic alone where RECORD is missing.
    static std::unique_ptr<X11Suspension> Start(Display* display);
    ~X11Suspension();

    bool Held();

    struct Record;

private:
    X11Suspension(Display* display, std::unique_ptr<Record> record);
    Display* display_;
    std::unique_ptr<Record> record_;
};

}  // namespace zerpo::idle
