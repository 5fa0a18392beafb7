// The session's lock as a bound abstract Unix socket.
#include "WatcherLock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace zerpo::idle {

WatcherLock::Result WatcherLock::Take(const std::string& name, std::string& error) {
    // Close-on-exec: the show must not hold the lock past the watcher.
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error = std::strerror(errno);
        return Result::Failed;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0) return Result::Held;
    const int failure = errno;
    close(fd_);
    fd_ = -1;
    if (failure == EADDRINUSE) return Result::AlreadyTaken;
    error = std::strerror(failure);
    return Result::Failed;
}

WatcherLock::~WatcherLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace zerpo::idle
