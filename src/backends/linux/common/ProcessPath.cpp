// Reads the program's own file from the process's link to it.
#include "ProcessPath.h"

#include <filesystem>
#include <system_error>

namespace zerpo {

std::optional<std::string> OwnExecutable() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::nullopt;
    return path.string();
}

std::string ExecutablePath(const char* fallback) {
    if (auto path = OwnExecutable()) return *path;
    return fallback != nullptr ? fallback : "zerpo";
}

}  // namespace zerpo
