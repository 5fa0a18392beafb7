// zerpo for Linux/X11: runs the entry with the words after the program's path.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "SdlPlatform.h"

namespace {

// The executable's own file, as the title and the error text name it (not the name it was
// started under).
std::string ExecutablePath(const char* argv0) {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) return std::string(path, static_cast<std::size_t>(n));
    return argv0 != nullptr ? argv0 : "zerpo";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    zerpo::SdlPlatform platform(ExecutablePath(argc > 0 ? argv[0] : nullptr));
    return zerpo::RunZerpo(platform, args);
}
