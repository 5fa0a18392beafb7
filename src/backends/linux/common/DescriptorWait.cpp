// poll with the termination descriptor beside the caller's, and EINTR turned into more waiting.
#include "DescriptorWait.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "MonotonicClock.h"
#include "Termination.h"

namespace zerpo {

Woken WaitForDescriptors(std::span<pollfd> fds, std::optional<std::uint64_t> deadlineMs) {
    for (pollfd& fd : fds) fd.revents = 0;
    if (termination::Requested()) return Woken::Termination;
    // The termination descriptor goes last in a copy, so the caller's entries keep their indexes
    // and the results can be copied back one for one.
    std::vector<pollfd> all(fds.begin(), fds.end());
    const int signalFd = termination::WatchFd();
    if (signalFd >= 0) all.push_back(pollfd{signalFd, POLLIN, 0});
    for (;;) {
        int timeout = -1;
        if (deadlineMs) {
            const std::uint64_t now = MonotonicMs();
            // The inner min keeps the unsigned difference from wrapping once the deadline is past:
            // deadline 1000 and now 1200 give 0, so poll only looks and returns.
            timeout = static_cast<int>(std::min<std::uint64_t>(*deadlineMs - std::min(*deadlineMs, now), INT_MAX));
        }
        const int ready = poll(all.data(), all.size(), timeout);
        if (ready < 0 && errno == EINTR) {
            if (termination::Requested()) return Woken::Termination;
            continue;
        }
        if (ready < 0) return Woken::Failed;
        // Copied before the check for termination, so a Termination answer can carry revents too.
        for (std::size_t i = 0; i < fds.size(); ++i) fds[i].revents = all[i].revents;
        if (termination::Requested()) return Woken::Termination;
        if (ready == 0) return Woken::Deadline;
        return Woken::Ready;
    }
}

}  // namespace zerpo
