// The watcher's loop: the chosen idle source, the show as a child process, the session's
// inhibitors, termination by signal, all on one GLib main loop that sleeps between events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zerpo::idle {

struct WatcherOptions {
    std::string program;                 // the name for error lines
    std::string executable;              // the show's program: our own file
    std::vector<std::string> showArgs;   // its arguments: /s and the scale, if one was given
    std::uint64_t idleMs = 0;
};

// Watches until the session ends or SIGTERM or SIGINT comes (status 0); 1 when no idle signal
// can be had.
int RunWatcher(const WatcherOptions& options);

}  // namespace zerpo::idle
