// The program's own file, as titles, error lines and the dialogs' loader name it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zerpo {

// The executable's path from /proc/self/exe; nothing when the link cannot be read.
std::optional<std::string> OwnExecutable();

// The same (not the name it was started under), or `fallback` when the link cannot be read, "zerpo" when that is null too.
std::string ExecutablePath(const char* fallback = nullptr);

// Where a module of the program's own may be, in the order to try: beside the executable (the
// build tree), then where the install rules put it (`installed`: relative to the executable's
// folder, so that an install under any prefix finds it, or absolute). Only the executable's own
// file decides: never the current folder or the environment, which would let anyone choose the
// code that runs.
std::vector<std::filesystem::path> ModulePaths(const std::filesystem::path& executable, const std::string& module,
                                               const std::filesystem::path& installed);

}  // namespace zerpo
