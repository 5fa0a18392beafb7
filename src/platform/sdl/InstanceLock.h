// The single-instance object: a per-user lock file that the system releases when the process
// ends, however it ends.
#pragma once
#include <string>

namespace zerpo {

// Takes the lock named `name` for the rest of the process. False when another process holds it.
// The file lives in $XDG_RUNTIME_DIR when that is an absolute path that works, otherwise in a
// private folder /tmp/zerpo-UID made on first use. A lock that cannot be made at all counts as
// taken: the program runs on.
bool TakeInstanceLock(const std::string& name);

}  // namespace zerpo
