// Runs the watcher's commands: the line for bad input, the autostart entry, and the watcher from
// its module (zerpo-idle.so), found as the dialogs' module is.
#include "IdleCommand.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "AutostartEntry.h"
#include "IdleCommandLine.h"
#include "IdleWatcher.h"
#include "ProcessPath.h"
#include "Termination.h"

namespace zerpo::idle {
namespace {

// The first module that loads and has the entry of this build; otherwise null, with dlerror()'s
// account of each place in `why`.
WatcherEntry LoadWatcher(const std::string& executable, std::string& why) {
    // Places are tried in the order ModulePaths gives them. Each one that fails adds its line to
    // `why`, which the caller prints only when no place worked.
    for (const std::filesystem::path& path : ModulePaths(executable, ZERPO_IDLE_MODULE, ZERPO_IDLE_INSTALL_DIR)) {
        // RTLD_NOW resolves the module's undefined functions here, so a missing one fails this
        // load and the next place is tried, instead of ending the watcher at a later call.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module != nullptr) {
            const char* name = ZERPO_IDLE_WATCHER_NAME(ZERPO_IDLE_WATCHER_ENTRY);
            // The handle is not closed, since the returned function's code lies in the module and
            // must stay mapped while the watcher runs.
            if (auto entry = reinterpret_cast<WatcherEntry>(dlsym(module, name))) return entry;
        }
        // Covers both a failed dlopen and a failed dlsym. dlerror() clears its message when read,
        // so it is called once and kept; a null must not reach std::string.
        const char* error = dlerror();
        why += "\n  " + (error != nullptr ? std::string(error) : path.string() + ": cannot be loaded");
    }
    return nullptr;
}

}  // namespace

// The words are parsed first, so bad input returns 2 before a module is loaded or a file touched.
// WhenIdle returns from inside the switch with the watcher's own status; the two autostart kinds
// leave it for the shared path lookup below.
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
        // These become the words after the executable when the watcher spawns the show; with a
        // scale of 2 they are /s --scale 2.
        options.showArgs = {"/s"};
        if (scaleText) options.showArgs.insert(options.showArgs.end(), {"--scale", *scaleText});
        options.idleMs = command.idleMs;
        termination::Install();
        // Taken before the module loads: RunWatcher polls this descriptor once before entering its
        // main loop, so one already readable by then ends the watcher without waiting.
        options.terminationFd = termination::WatchFd();
        std::string why;
        const WatcherEntry watch = LoadWatcher(options.executable, why);
        if (watch == nullptr) {
            std::fprintf(stderr, "%s: the watcher's module %s cannot be loaded:%s\n", program.c_str(), ZERPO_IDLE_MODULE,
                         why.c_str());
            return 1;
        }
        // The watcher keeps a reference to `options`, which stays valid because this call returns
        // only after the watcher is destroyed.
        return watch(options);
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
        // A returned value is the error's text; an empty optional means the entry was written.
        if (const auto error = WriteAutostartEntry(*path, AutostartEntryText(ExecutablePath(argv0), command.idleMs))) {
            std::fprintf(stderr, "%s: cannot write the autostart entry: %s\n", program.c_str(), error->c_str());
            return 1;
        }
        std::printf("From your next login, the show starts after %s idle (%s).\n",
                    IdleTimeWord(command.idleMs).c_str(), path->c_str());
        return 0;
    }
    // Tells a removed entry from one that was never there. Both are success with status 0, so
    // turning autostart off twice does no harm.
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
