// The watcher's commands as the program's entry runs them: --when-idle TIME watches,
// --autostart on [TIME] and --autostart off write and remove the login entry.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zerpo::idle {

// Nothing when `args` (--scale taken out) are not the watcher's; else the exit status: 2 for a bad
// time or usage. `scaleText`: the --scale value given, which the show started by the watcher gets.
std::optional<int> RunIdleCommand(const std::vector<std::string>& args, const std::string& program,
                                  const char* argv0, const std::optional<std::string>& scaleText);

}  // namespace zerpo::idle
