// Splits the hack options from the Windows-style switches, reads window ids and the scale.
#include "HackCommandLine.h"

#include <charconv>

namespace zerpo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The Windows host passes /s, /c, /c:HWND, /p HWND and /a HWND; people type -s and the like.
// Those are at most two characters before an optional ':'.
bool IsHackOption(const std::string& word) {
    // "--root" and "-root" pass; "-s" is too short and "-c:1234" has its colon at index 2, so both
    // stay switches for the entry.
    return word.size() > 2 && word[0] == '-' && word[2] != ':';
}

}  // namespace

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    int base = 10;
    // A bare "0x" is too short for this branch: it is read as decimal, stops at the x and is
    // refused below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars takes no sign for an unsigned type and refuses what does not fit in 32 bits.
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be consumed, so "12ab" is refused although from_chars reads 12 from it.
    // "0x1F" gives 31.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
    return value;
}

HackRequest ParseHackCommandLine(const std::vector<std::string>& args, const char* xscreensaverWindow) {
    HackRequest request;
    // An empty value counts as unset; any other must be a window id, or the host's window would
    // be taken for no window and something else would open in its place.
    const bool hostGiven = xscreensaverWindow != nullptr && xscreensaverWindow[0] != '\0';
    // Call this only when hostGiven is true, since a null pointer cannot become a string_view. It
    // sets the kind on both paths and so replaces what the caller chose before.
    const auto hostWindow = [&request, xscreensaverWindow] {
        if (const auto id = ParseWindowId(xscreensaverWindow)) {
            request.kind = HackRequest::Kind::Window;
            request.window = *id;
        } else {
            request.kind = HackRequest::Kind::NotAWindowId;
            request.text = xscreensaverWindow;
            request.fromEnvironment = true;
        }
    };
    if (args.empty()) {
        // Hosts that give the window only through the environment start hacks without options.
        if (hostGiven) hostWindow();
        return request;
    }
    // The first word alone decides who reads the line: "/s --root" goes to the entry untouched,
    // while "--root /s" enters the loop below and ends as Usage.
    if (!IsHackOption(args[0])) return request;

    bool root = false;
    bool entry = false;
    std::optional<std::string> windowText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The name below is a view into this word without its dashes; it stays valid because args
        // is not changed here.
        const std::string& word = args[i];
        // Hacks take each option with one dash or two.
        const std::string_view name = std::string_view(word).substr(word.rfind("--", 0) == 0 ? 2 : 1);
        if (word.size() < 2 || word[0] != '-') {
            request.kind = HackRequest::Kind::Usage;
            return request;
        }
        // Words are judged from left to right and help answers at once: "--root --help" gives
        // Help, but an unknown option before --help has already given Usage.
        if (name == "help") {
            request.kind = HackRequest::Kind::Help;
            return request;
        }
        if (name == "root") {
            root = true;
        } else if (name == "screensaver-entry") {
            entry = true;
        } else if (name == "window-id") {
            if (i + 1 >= args.size()) {
                request.kind = HackRequest::Kind::Usage;
                return request;
            }
            // The next word is the value whatever it looks like: "--window-id --root" ends as
            // NotAWindowId with the text "--root". When the option is repeated, the last value
            // counts.
            windowText = args[++i];
        } else if (name.rfind("window-id=", 0) == 0) {
            // 10 is the length of "window-id=". With nothing after it the text is empty but still
            // set, so the result is NotAWindowId and not a fall back to the root.
            windowText = std::string(name.substr(10));
        } else {
            request.kind = HackRequest::Kind::Usage;
            return request;
        }
    }
    // A window named outright wins over --root.
    if (windowText) {
        // $XSCREENSAVER_WINDOW is not looked at on this path, so fromEnvironment stays false and a
        // bad id is reported as coming from the command line.
        if (const auto id = ParseWindowId(*windowText)) {
            request.kind = HackRequest::Kind::Window;
            request.window = *id;
        } else {
            request.kind = HackRequest::Kind::NotAWindowId;
            request.text = *windowText;
        }
    } else if (root) {
        // Root is only the starting answer: a host's window turns it into Window, or into
        // NotAWindowId when the value is malformed. With --screensaver-entry also given, this
        // branch still wins.
        request.kind = HackRequest::Kind::Root;
        if (hostGiven) hostWindow();
    } else if (entry) {
        request.kind = HackRequest::Kind::Show;
        if (hostGiven) hostWindow();
    }
    return request;
}

std::optional<double> ParseScale(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    double value = 0;
    // The fixed format takes no exponent, so "1e0" stops at the e and is refused. The reading
    // ignores the locale: "1.5" is good and "1,5" is not.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Written as a negated range so that "nan", which from_chars accepts, fails too: every
    // comparison with it is false.
    if (!(value >= 1.0 && value <= 4.0)) return std::nullopt;
    return value;
}

// Has to run before ParseHackCommandLine, which knows no scale option and answers Usage when a
// line starts with one.
ScaleOption TakeScaleOption(std::vector<std::string>& args) {
    ScaleOption option;
    // The words that stay are moved into a new list: erasing in place would cost a pass over the
    // rest of the line for every option taken.
    std::vector<std::string> left;
    left.reserve(args.size());
    for (std::size_t i = 0; i < args.size();) {
        std::string& word = args[i];
        std::size_t taken = 0;
        std::string value;
        if (word == "--scale" || word == "-scale") {
            // Two words go, the option and its value, even if the value looks like an option:
            // "--scale --root" is Bad with the text "--root", and --root is gone from the line.
            taken = 2;
            if (i + 1 < args.size()) value = args[i + 1];
        } else if (word.rfind("--scale=", 0) == 0 || word.rfind("-scale=", 0) == 0) {
            taken = 1;
            // "--scale=" leaves the value empty, which ParseScale refuses, so the option is Bad
            // and not Absent.
            value = word.substr(word.find('=') + 1);
        }
        if (taken == 0) {
            left.push_back(std::move(word));
            ++i;
            continue;
        }
        // The option is the last word here, so leaving the loop drops nothing that should be kept.
        // This verdict also replaces an earlier one, good or bad.
        if (taken == 2 && i + 1 >= args.size()) {
            option = ScaleOption{ScaleOption::Kind::Bad, 0, "(nothing)"};
            break;
        }
        // A bad value stays the verdict even if a later one is good.
        if (option.kind != ScaleOption::Kind::Bad) {
            // Among good values the last one counts: "--scale 2 --scale 3" gives 3. After "--scale
            // 9 --scale 2" the answer stays Bad with the text "9".
            if (const auto scale = ParseScale(value)) option = ScaleOption{ScaleOption::Kind::Given, *scale, value};
            else option = ScaleOption{ScaleOption::Kind::Bad, 0, value};
        }
        i += taken;
    }
    // The caller's list loses the scale words even when the verdict is Bad, so the kind must be
    // checked as well.
    args = std::move(left);
    return option;
}

std::string HackUsage(std::string_view programName) {
    return "usage: " + std::string(programName) + " [--root | --window-id ID | /s | /c | /p ID | /a] [--scale S]";
}

std::string HackHelp(std::string_view programName) {
    const std::string name(programName);
    // The seven blanks are as wide as "usage: ", which puts the second form right under the first.
    // The raw string prints its line breaks and blanks as they stand, so its columns are aligned
    // by hand.
    return HackUsage(programName) + "\n       " + name + " --when-idle TIME | --autostart on [TIME] | --autostart off" + R"(

Zerpo, an animated screen saver: three flying fish and five clouds cross a
black sky, and now and then a small fish dashes across.

Screen-saver switches (only the second character of the first word counts):
  /s             the show, full screen (as does any switch not listed here)
  /p ID, /l ID   the preview in window ID (decimal, $hex or 0xhex)
  /c, none       the settings dialog (there is nothing to set)
  /a             the password message (passwords are not supported)
Only one of these runs at a time; a second start ends at once with status 0.

Options, with one dash or two (--root and --window-id make it a hack):
  --root         draw into $XSCREENSAVER_WINDOW, else the desktop's virtual
                 root, else the root window
  --window-id ID draw into window ID (decimal, or hexadecimal after 0x)
  --scale S      draw S times as large, S from 1 to 4 (such as 1.5), in any
                 mode; default: $GDK_SCALE, else Xft.dpi / 96, else 1
  --screensaver-entry
                 what the desktop entry runs: $XSCREENSAVER_WINDOW when a
                 screen saver service gives it, else the show (/s)
  --help         print this help and exit
With no arguments and $XSCREENSAVER_WINDOW set, it draws into that window.
A hack leaves keys and the pointer to its host and ends on SIGTERM or SIGINT.

Starting by itself, with no screen saver service (GNOME, KDE Plasma, sway):
  --when-idle TIME
                 watch the session and run the show once it has been idle
                 for TIME: minutes (5) or with a unit (30s, 5m, 1h), from 1
                 second to 8 hours; again after each show. It ends with the
                 session, or on SIGTERM or SIGINT. Nothing starts while an
                 application keeps the session awake (a video, say).
  --autostart on [TIME], --autostart off
                 start the watcher at each login (TIME: 10 minutes unless
                 given), or no longer: an entry in ~/.config/autostart

The show: once a minute a dash is chosen. Before the first catch only about
every other choice shows a fish: a small camouflaged fish crosses from left
to right and the pointer appears. Click it (the catch) and the sky turns
navy for the rest of the show, and a second dash fish, crossing from right
to left, joins the choice (its first dash only puts it in place, unseen).
The show ends on any key, or on a pointer movement over the open sky after
the first one (the first only marks the place); the winged white fish and
the red fish with flame fins count as sky. Clicks do not end it, nor
movement over a cloud, the grey fish or a dash fish, nor movement while the
small fish dashes before the catch.

Exit status: 0; 1 after an error, an unknown option or a bad scale; 2 after
a bad idle time.
See zerpo(6).
)";
}

}  // namespace zerpo
