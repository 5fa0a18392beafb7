// Drains our connection once for all its listeners.
#include "EventPump.h"

#include <algorithm>

#include "X11Support.h"  // last: Xlib macros

namespace zerpo::x11 {

EventPump::Token EventPump::Listen(Listener listener) {
    listeners_.push_back(Entry{next_, std::move(listener)});
    return next_++;
}

void EventPump::Forget(Token token) {
    // Emptied, not erased: a delivery may be walking the list.
    for (Entry& e : listeners_) {
        if (e.token == token) e.listener = nullptr;
    }
}

void EventPump::Drain() {
    Display* display = Connection();
    if (display == nullptr) return;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (listeners_[i].listener) listeners_[i].listener(event);
        }
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.listener; }),
                     listeners_.end());
}

}  // namespace zerpo::x11
