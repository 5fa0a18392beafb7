// The single-instance object: a per-user lock that the system releases when the process ends,
// however it ends.
#pragma once
#include <string>

namespace zerpo {

// Takes the lock named `name` for the rest of the process. False when another process of the same
// user holds it. The lock is the abstract Unix socket "\0NAME-EUID": it does not depend on the
// environment, and it belongs to the network namespace (all of a desktop's programs share one).
// A lock that cannot be made at all, or whose name another user has taken, counts as ours (true):
// the program runs on rather than refuse to start for a lock it cannot judge.
bool TakeInstanceLock(const std::string& name);

}  // namespace zerpo
