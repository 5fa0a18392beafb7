// The termination handler: it only sets a flag and writes to a pipe, both safe in a handler; the
// loops look at them. The pipe is never read, so every later wait sees it readable too.
#include "Termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zerpo::termination {
namespace {

volatile std::sig_atomic_t requested = 0;
int pipeEnds[2] = {-1, -1};

void OnSignal(int) {
    const int saved = errno;
    requested = 1;
    // Non-blocking: one byte is all a watcher needs; a full pipe already says so.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

void Install() {
    if (pipeEnds[0] >= 0) return;
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) pipeEnds[0] = pipeEnds[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool Requested() { return requested != 0; }

int WatchFd() { return pipeEnds[0]; }

}  // namespace zerpo::termination
