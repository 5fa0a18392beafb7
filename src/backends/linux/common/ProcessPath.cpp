// Reads the program's own file from the process's link to it, and where its modules lie.
#include "ProcessPath.h"

#include <filesystem>
#include <system_error>

namespace zerpo {

std::optional<std::string> OwnExecutable() {
    std::error_code error;
    // With the error_code a link that cannot be read is reported in error instead of being thrown.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::nullopt;
    return path.string();
}

std::string ExecutablePath(const char* fallback) {
    if (auto path = OwnExecutable()) return *path;
    return fallback != nullptr ? fallback : "zerpo";
}

std::vector<std::filesystem::path> ModulePaths(const std::filesystem::path& executable, const std::string& module,
                                               const std::filesystem::path& installed) {
    std::vector<std::filesystem::path> paths;
    // An empty path has no folder, and joining onto it would leave a relative name that depends on
    // the current folder.
    if (!executable.empty()) {
        paths.push_back(executable.parent_path() / module);
        // For /usr/bin/zerpo and ../lib/zerpo this gives /usr/lib/zerpo/ and the module; the ".."
        // is resolved in the text alone, without looking at the disk.
        if (installed.is_relative()) paths.push_back((executable.parent_path() / installed / module).lexically_normal());
    }
    if (installed.is_absolute()) paths.push_back(installed / module);
    return paths;
}

}  // namespace zerpo
