// Waiting on descriptors until one is ready, a deadline passes or a termination signal comes: the
// one wait of the Linux loops that poll (the native Wayland show's), so that SIGTERM always ends it.
// The X11 show waits in SDL_WaitEventTimeout instead: SDL keeps the X connection and its event
// queue to itself, so that loop looks at termination::Requested() after each wait.
#pragma once
#include <poll.h>

#include <cstdint>
#include <optional>
#include <span>

namespace zerpo {

enum class Woken {
    Ready,        // at least one of the descriptors has revents set
    Deadline,     // the deadline passed first
    Termination,  // SIGTERM or SIGINT came (before or during the wait); revents may be set too
    Failed,       // poll failed (errno says why); nothing is set
};

// Waits on `fds` (their events; revents are set as poll sets them) and on the termination
// descriptor, until `deadlineMs` on MonotonicMs()'s clock, or without end when it is empty. A
// signal that interrupts the wait (EINTR) is not an end: the wait goes on with the time left,
// unless it was a termination signal. A termination requested before the call returns at once.
Woken WaitForDescriptors(std::span<pollfd> fds, std::optional<std::uint64_t> deadlineMs);

}  // namespace zerpo
