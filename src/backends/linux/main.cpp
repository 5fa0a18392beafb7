// zerpo for Linux: reads the arguments, then runs the show natively where a Wayland compositor
// answers and everything else (and the show elsewhere) on X11; started as a screen saver host's
// hack, it runs the preview's scene in the host's window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ErrorLine.h"
#include "HackCommandLine.h"
#include "InstanceLock.h"
#include "IdleCommand.h"
#include "ProcessPath.h"
#include "X11Platform.h"
#include "WaylandPlatform.h"
#include "forms/CommandLine.h"
#include "forms/StartTrace.h"
#include "X11Support.h"  // last: Xlib macros

namespace {

// A Wayland session's X server (XWayland, or any X server where the environment names a Wayland
// session) shows no desktop: its root window lies under the compositor's outputs, and a scene
// drawn there would take every input and never end.
bool DesktopOfWaylandSession(Display* display) {
    if (zerpo::x11::IsXWayland(display)) return true;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (session != nullptr && std::string(session) == "wayland") || (wayland != nullptr && *wayland != '\0');
}

// Why the X display cannot be reached, for a line to the user; empty when it can.
std::string WhyNoXDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return "DISPLAY is not set";
    if (zerpo::x11::Connection() == nullptr) return std::string("cannot open DISPLAY=") + name;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    zerpo::TraceStart("main");
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    const std::string program = zerpo::FileNameOf(argc > 0 && argv[0] != nullptr ? argv[0] : "zerpo");
    const zerpo::ScaleOption scale = zerpo::TakeScaleOption(args);
    if (scale.kind == zerpo::ScaleOption::Kind::Bad) {
        std::fprintf(stderr, "%s: '%s' is not a scale from 1 to 4\n", program.c_str(), scale.text.c_str());
        return 1;
    }
    // The watcher and its autostart entry, before anything of a display is touched.
    if (const auto status = zerpo::idle::RunIdleCommand(
            args, program, argc > 0 ? argv[0] : nullptr,
            scale.kind == zerpo::ScaleOption::Kind::Given ? std::optional<std::string>(scale.text) : std::nullopt)) {
        return *status;
    }
    const zerpo::HackRequest request = zerpo::ParseHackCommandLine(args, std::getenv("XSCREENSAVER_WINDOW"));
    using Kind = zerpo::HackRequest::Kind;
    if (request.kind == Kind::Help) {
        std::fputs(zerpo::HackHelp(program).c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // The show runs natively where a Wayland compositor answers; the dialogs, the preview and the
    // hack modes stay X11 clients (through XWayland there).
    // The desktop entry launched from a menu: the show, which a key ends, and not a drawing on the
    // desktop that nothing ends.
    if (request.kind == Kind::Show) args = {"/s"};
    if ((request.kind == Kind::Entry || request.kind == Kind::Show) && zerpo::ModeOf(args) == zerpo::Mode::Show) {
        const std::optional<double> wanted =
            scale.kind == zerpo::ScaleOption::Kind::Given ? std::optional<double>(scale.scale) : std::nullopt;
        std::string whyNotWayland;
        auto native = zerpo::WaylandPlatform::Connect(program, wanted, whyNotWayland);
        zerpo::TraceStart(native ? "Wayland connected" : "no Wayland compositor");
        if (native) {
            return zerpo::RunZerpo(*native, args);
        }
        // Nowhere to show: both reasons in one line, rather than only the X one.
        const std::string whyNotX = WhyNoXDisplay();
        if (!whyNotX.empty()) {
            // A second start ends at once with status 0 whatever the displays: only the first
            // start's failure is an error.
            if (!zerpo::TakeInstanceLock(zerpo::kInstanceMutexName)) return 0;
            if (whyNotWayland.empty()) whyNotWayland = "WAYLAND_DISPLAY is not set";
            zerpo::PrintErrorLine(zerpo::ErrorLine(program, "neither the Wayland compositor (" + whyNotWayland +
                                                                ") nor an X display (" + whyNotX + ") could be reached"));
            return 1;
        }
    }
    zerpo::X11Platform platform(zerpo::ExecutablePath(argc > 0 ? argv[0] : nullptr));
    if (scale.kind == zerpo::ScaleOption::Kind::Given) platform.SetScaleOption(scale.scale);

    zerpo::Embedding embedding = zerpo::Embedding::HostWindow;
    std::uint32_t window = request.window;
    switch (request.kind) {
    case Kind::Entry:
    case Kind::Show:
        return zerpo::RunZerpo(platform, args);
    case Kind::Help:
        break;  // answered above, before anything of the display is touched
    case Kind::Usage:
        std::fprintf(stderr, "%s\n", zerpo::HackUsage(program).c_str());
        return 1;
    case Kind::NotAWindowId:
        std::fprintf(stderr, "%s: %s'%s' is not a window id\n", program.c_str(),
                     request.fromEnvironment ? "XSCREENSAVER_WINDOW=" : "", request.text.c_str());
        return 1;
    case Kind::Root: {
        // No host's window ($XSCREENSAVER_WINDOW would have made this Window): the desktop's.
        Display* display = zerpo::x11::Connection();
        if (display == nullptr) {
            std::fprintf(stderr, "%s: cannot open the X display\n", program.c_str());
            return 1;
        }
        if (DesktopOfWaylandSession(display)) {
            std::fprintf(stderr,
                         "%s: --root cannot draw on the desktop of a Wayland session; "
                         "run the show with /s, or give a window with --window-id\n",
                         program.c_str());
            return 1;
        }
        window = static_cast<std::uint32_t>(zerpo::x11::DesktopWindow(display));
        embedding = zerpo::Embedding::Desktop;
        break;
    }
    case Kind::Window:
        break;
    }
    // The preview's steps with the host's window as the pane; the handle is the id's bit pattern.
    platform.BecomeHack(embedding, program);
    return zerpo::RunZerpo(platform, {"/p", std::to_string(static_cast<std::int32_t>(window))});
}
