// The single-instance lock as an abstract Unix socket named after the user: binding the name is
// the lock, and the kernel frees the name with the socket, however the process ends.
#include "InstanceLock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>

namespace zerpo {
namespace {

struct Address {
    sockaddr_un un{};
    socklen_t length = 0;
};

// "\0NAME-UID": a name in the abstract namespace depends on nothing in the environment or on
// disk, and no file is left behind.
Address AbstractAddress(const std::string& name) {
    const std::string text = name + "-" + std::to_string(geteuid());
    Address a;
    a.un.sun_family = AF_UNIX;
    const std::size_t size = std::min(text.size(), sizeof a.un.sun_path - 1);
    std::memcpy(a.un.sun_path + 1, text.data(), size);  // sun_path[0] stays 0
    a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return a;
}

enum class Holder { Ours, Stranger, Unknown };

// Any user can bind any abstract name, so the holder is asked who it is: a socket of another user
// on our name must not stop us (a lock we cannot make counts as taken).
Holder AskHolder(const Address& a) {
    // A holder that has bound the name but not yet begun to listen refuses for a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return Holder::Unknown;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&a.un), a.length) == 0) {
            ucred peer{};
            socklen_t size = sizeof peer;
            const bool known = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
            close(fd);
            if (!known) return Holder::Unknown;
            return peer.uid == geteuid() ? Holder::Ours : Holder::Stranger;
        }
        const int error = errno;
        close(fd);
        // EAGAIN, among others: a holder that was asked so often that its queue is full (it
        // never accepts).
        if (error != ECONNREFUSED) return Holder::Unknown;
        const timespec pause{0, 2'000'000};
        nanosleep(&pause, nullptr);
    }
    return Holder::Stranger;  // bound and never listening: not one of ours
}

}  // namespace

bool TakeInstanceLock(const std::string& name) {
    const Address a = AbstractAddress(name);
    // SOCK_CLOEXEC: a program we start does not inherit the lock.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    // Creating and testing are one step: of two starts at the same moment exactly one binds.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a.un), a.length) == 0) {
        // Listening lets later starts ask who holds the name. The socket stays open until the
        // process ends; nobody is ever accepted.
        listen(fd, SOMAXCONN);
        return true;
    }
    const bool taken = errno == EADDRINUSE;
    close(fd);
    if (!taken) return true;
    return AskHolder(a) == Holder::Stranger;
}

}  // namespace zerpo
