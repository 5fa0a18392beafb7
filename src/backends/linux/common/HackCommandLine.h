// XScreenSaver's conventions for a hack, beside the Windows-style switches: which words ask for a
// host's window (--root, --window-id, $XSCREENSAVER_WINDOW) and which go to the entry unchanged.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zerpo {

struct HackRequest {
    enum class Kind {
        Entry,         // Windows-style switches (or none): the entry runs as it is
        Root,          // --root: the host's window, the virtual root or the root
        Show,          // --screensaver-entry without $XSCREENSAVER_WINDOW: the show, as /s
        Window,        // --window-id ID, or $XSCREENSAVER_WINDOW with no arguments: `window`
        Help,          // --help: the usage and what the program does, on standard output
        Usage,         // an option we do not know, or one missing its value
        NotAWindowId,  // --window-id or $XSCREENSAVER_WINDOW with something that is no window id: `text`
    };
    Kind kind = Kind::Entry;
    std::uint32_t window = 0;
    std::string text;
    bool fromEnvironment = false;  // NotAWindowId: `text` came from $XSCREENSAVER_WINDOW
};

// A window id as hacks read them: optional blanks, then decimal digits or 0x and hexadecimal
// digits, optional blanks. Nothing when malformed, 0 or beyond 32 bits.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// `args`: the words after the program's path; `xscreensaverWindow`: $XSCREENSAVER_WINDOW or null.
// Hack options are words of more than two characters that begin with '-' and are not a switch
// with a value such as -c:1234; anything else is a Windows-style switch and goes to the entry, as
// does the empty command line unless $XSCREENSAVER_WINDOW is set. With no arguments or --root, a
// non-empty $XSCREENSAVER_WINDOW is the window (Window) or an error (NotAWindowId).
// --screensaver-entry is what the desktop entry runs: the host's window when a screen saver service
// gives one in $XSCREENSAVER_WINDOW, else (launched from a menu) the show, which a key ends.
HackRequest ParseHackCommandLine(const std::vector<std::string>& args, const char* xscreensaverWindow);

// The --scale S option (also -scale S, --scale=S), taken out of the words wherever it stands, in
// every mode. S is a decimal from 1 to 4.
struct ScaleOption {
    enum class Kind { Absent, Given, Bad };
    Kind kind = Kind::Absent;
    double scale = 0;
    std::string text;  // what was given, for the message when Bad
};
ScaleOption TakeScaleOption(std::vector<std::string>& args);

// A scale as a decimal from 1 to 4 (as GDK_SCALE may hold one); nothing otherwise.
std::optional<double> ParseScale(std::string_view text);

// The one-line usage, naming the program as it was started.
std::string HackUsage(std::string_view programName);

// --help's text: the usage line, the switches and options, what ends the show, the exit status.
std::string HackHelp(std::string_view programName);

}  // namespace zerpo
