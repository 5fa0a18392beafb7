// Runs the watcher's commands: the line for bad input, the autostart entry, the watcher itself.
#include "IdleCommand.h"

#include <cstdio>
#include <cstdlib>

#include "AutostartEntry.h"
#include "IdleCommandLine.h"
#include "IdleWatcher.h"
#include "ProcessPath.h"

namespace zerpo::idle {

std::optional<int> RunIdleCommand(const std::vector<std::string>& args, const std::string& program,
                                  const char* argv0, const std::optional<std::string>& scaleText) {
    const IdleCommand command = ParseIdleCommand(args);
    using Kind = IdleCommand::Kind;
    switch (command.kind) {
    case Kind::None: return std::nullopt;
    case Kind::BadTime:
        std::fprintf(stderr, "%s\n", BadIdleTimeLine(program, command.text).c_str());
        return 2;
    case Kind::Usage:
        std::fprintf(stderr, "usage: %s --when-idle TIME | --autostart on [TIME] | --autostart off\n",
                     program.c_str());
        return 2;
    case Kind::WhenIdle: {
        WatcherOptions options;
        options.program = program;
        options.executable = ExecutablePath(argv0);
        options.showArgs = {"/s"};
        if (scaleText) options.showArgs.insert(options.showArgs.end(), {"--scale", *scaleText});
        options.idleMs = command.idleMs;
        return RunWatcher(options);
    }
    case Kind::AutostartOn:
    case Kind::AutostartOff: break;
    }
    const auto path = AutostartPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!path) {
        std::fprintf(stderr, "%s: neither XDG_CONFIG_HOME nor HOME names a folder for the autostart entry\n",
                     program.c_str());
        return 1;
    }
    if (command.kind == Kind::AutostartOn) {
        if (const auto error = WriteAutostartEntry(*path, AutostartEntryText(ExecutablePath(argv0), command.idleMs))) {
            std::fprintf(stderr, "%s: cannot write the autostart entry: %s\n", program.c_str(), error->c_str());
            return 1;
        }
        std::printf("From your next login, the show starts after %s idle (%s).\n",
                    IdleTimeWord(command.idleMs).c_str(), path->c_str());
        return 0;
    }
    bool existed = false;
    if (const auto error = RemoveAutostartEntry(*path, existed)) {
        std::fprintf(stderr, "%s: cannot remove the autostart entry: %s\n", program.c_str(), error->c_str());
        return 1;
    }
    std::printf(existed ? "Removed %s: the show no longer starts by itself from your next login.\n"
                        : "There is no autostart entry (%s): nothing starts the show at login.\n",
                path->c_str());
    return 0;
}

}  // namespace zerpo::idle
