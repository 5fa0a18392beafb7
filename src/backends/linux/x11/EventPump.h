// The one reader of our own X connection's event queue. The scene's child window and the covers
// both hear events on that connection; whoever drained it would drop what the other needs, so
// every event goes to every listener, each taking what it asked for.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

union _XEvent;

namespace zerpo::x11 {

class EventPump {
public:
    using Listener = std::function<void(const _XEvent&)>;
    using Token = std::uint64_t;

    // A listener stays until forgotten; it may be forgotten from within a delivery.
    Token Listen(Listener listener);
    void Forget(Token token);

    // Reads every event our connection holds and hands each to the listeners, in order.
    void Drain();

private:
    struct Entry {
        Token token;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    Token next_ = 1;
};

}  // namespace zerpo::x11
