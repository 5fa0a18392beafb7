// The watcher's loop: the chosen idle source, the show as a child process, the session's
// inhibitors, termination by signal, all on one GLib main loop that sleeps between events. It
// lives in a module of its own (zerpo-idle.so), which the program loads only for --when-idle, so
// that the show never maps GLib and the session libraries the watcher needs.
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
    int terminationFd = -1;              // readable once SIGTERM or SIGINT has come
};

// Watches until the session ends or termination is asked for (status 0); 1 when no idle signal
// can be had.
int RunWatcher(const WatcherOptions& options);

// The module's one export, `extern "C" int zerpo_idle_watcher_N(const WatcherOptions&)`, which
// runs RunWatcher. N counts changes of WatcherOptions, so that a module of another build is
// refused by name, never called.
#define ZERPO_IDLE_WATCHER_ENTRY zerpo_idle_watcher_1
#define ZERPO_IDLE_WATCHER_STRING(name) #name
#define ZERPO_IDLE_WATCHER_NAME(name) ZERPO_IDLE_WATCHER_STRING(name)
using WatcherEntry = int (*)(const WatcherOptions&);

}  // namespace zerpo::idle
