// The program's own file, as titles, error lines and the dialogs' loader name it.
#pragma once
#include <optional>
#include <string>

namespace zerpo {

// The executable's path from /proc/self/exe; nothing when the link cannot be read.
std::optional<std::string> OwnExecutable();

// The same (not the name it was started under), or `fallback` when the link cannot be read, "zerpo" when that is null too.
std::string ExecutablePath(const char* fallback = nullptr);

}  // namespace zerpo
