// A detached thread blocked in poll() on the termination pipe, then a short grace, then _exit(0).
#include "TerminationBackstop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "Termination.h"

namespace zerpo::x11 {
namespace {

// Ample for the loop to close its windows and return; short beside a logout's patience.
constexpr int kGraceMs = 2000;

void Watch(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kGraceMs));
    // Whatever the loop still does, it has had its time: the status SIGTERM ends every mode with.
    _exit(0);
}

}  // namespace

void StartTerminationBackstop() {
    static bool started = false;
    const int fd = termination::WatchFd();
    if (started || fd < 0) return;
    started = true;
    std::thread(Watch, fd).detach();
}

}  // namespace zerpo::x11
