// One watcher per session: an abstract socket named after the user and the session, held for the
// watcher's life and let go by the kernel however the watcher ends (nothing is left behind).
#pragma once
#include <string>

namespace zerpo::idle {

class WatcherLock {
public:
    enum class Result { Held, AlreadyTaken, Failed };
    // Takes the lock for `name`; `error` says why on Failed.
    Result Take(const std::string& name, std::string& error);
    ~WatcherLock();

private:
    int fd_ = -1;
};

}  // namespace zerpo::idle
