// The watcher's words on the command line: --when-idle TIME, --autostart on|off, and the idle time
// they carry, read before anything of a display is touched.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zerpo::idle {

// The longest idle time taken: the X server keeps its screen saver's timeout in 16 bits of
// seconds (about 9 hours), and nobody waits longer for a screen saver.
inline constexpr std::uint64_t kLongestIdleMs = 8ull * 60 * 60 * 1000;

// An idle time: whole minutes ("5"), or a number with a unit: "30s", "5m", "1h". From 1 second to
// 8 hours; nothing otherwise (0, negative, fractions, blanks, other units, overflow).
std::optional<std::uint64_t> ParseIdleTime(std::string_view text);

struct IdleCommand {
    enum class Kind {
        None,          // not the watcher's: the other modes read the words
        WhenIdle,      // --when-idle TIME: watch, with `idleMs`
        AutostartOn,   // --autostart on [TIME]: the entry, with `idleMs` (10 minutes when not given)
        AutostartOff,  // --autostart off
        BadTime,       // --when-idle (or --autostart on) with no time or a bad one: `text`
        Usage,         // --autostart with something else, or a word beside these that does not belong
    };
    Kind kind = Kind::None;
    std::uint64_t idleMs = 0;
    std::string text;
};

// `args`: the words after the program's path, --scale already taken out. The option is the first
// word, with one dash or two, its value the next word or after '='; nothing may follow it.
IdleCommand ParseIdleCommand(const std::vector<std::string>& args);

// The one line for a bad time, naming the program.
std::string BadIdleTimeLine(std::string_view programName, std::string_view text);

}  // namespace zerpo::idle
