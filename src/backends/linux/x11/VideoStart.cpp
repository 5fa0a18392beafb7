// Starting SDL's video for a scene that reads keys only: see VideoStart.h.
#include "VideoStart.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zerpo::x11 {
namespace {

// Sets a variable and puts back what was there (or its absence) when it goes.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvironmentOverride() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

int InitVideoForKeys() {
    // An address of no transport: libdbus refuses it at once, launches nothing, and SDL goes on
    // without the bus for the rest of the process.
    const EnvironmentOverride session("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    const EnvironmentOverride system("DBUS_SYSTEM_BUS_ADDRESS", "disabled:");
    // SDL opens its input method as the video starts: Xlib's own, with no sequences to compose.
    const EnvironmentOverride server("XMODIFIERS", "@im=none");
    const EnvironmentOverride compose("XCOMPOSEFILE", "/dev/null");
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace zerpo::x11
