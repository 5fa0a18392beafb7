// flock on $XDG_RUNTIME_DIR/NAME (or /tmp/zerpo-UID/NAME): the kernel drops it with the process.
#include "InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zerpo {
namespace {

// A folder only we can write to, so nobody else can hold or replace our lock file.
bool PrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

int OpenLockFile(const std::string& folder, const std::string& name) {
    return open((folder + "/" + name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

bool TakeInstanceLock(const std::string& name) {
    int fd = -1;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') fd = OpenLockFile(runtime, name);
    if (fd < 0) {
        const std::string fallback = "/tmp/zerpo-" + std::to_string(geteuid());
        if (PrivateFolder(fallback)) fd = OpenLockFile(fallback, name);
    }
    if (fd < 0) return true;
    // Creating and testing are one step: of two starts at the same moment exactly one wins.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // fd stays open until the process ends
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
}

}  // namespace zerpo
