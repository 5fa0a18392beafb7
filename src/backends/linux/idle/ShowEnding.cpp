// The show's end: a deadline kept by polling waitpid, which EINTR cannot lengthen.
#include "ShowEnding.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <chrono>

namespace zerpo::idle {
namespace {

// True once the child has been reaped (by us, or by anyone: ECHILD).
bool Reaped(pid_t pid, int options) {
    for (;;) {
        int status = 0;
        const pid_t result = waitpid(pid, &status, options);
        if (result == pid) return true;
        if (result == 0) return false;
        if (errno != EINTR) return true;
    }
}

}  // namespace

void EndShowProcess(pid_t pid, int graceMs) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Reaped(pid, WNOHANG)) return;
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    if (Reaped(pid, WNOHANG)) return;
    kill(pid, SIGKILL);
    Reaped(pid, 0);
}

}  // namespace zerpo::idle
