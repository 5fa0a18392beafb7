// Reads --when-idle and --autostart and the idle time.
#include "IdleCommandLine.h"

#include <charconv>

#include "AutostartEntry.h"

namespace zerpo::idle {

// The last character picks the unit and is cut off, and the rest must be a count: "30s" gives 30 *
// 1000 = 30000 ms, "5" and "5m" both give 300000 ms.
std::optional<std::uint64_t> ParseIdleTime(std::string_view text) {
    std::uint64_t unitMs = 60 * 1000;  // a bare number is minutes, as screen saver settings count
    if (!text.empty()) {
        switch (text.back()) {
        case 's': unitMs = 1000; text.remove_suffix(1); break;
        case 'm': text.remove_suffix(1); break;
        case 'h': unitMs = 60 * 60 * 1000; text.remove_suffix(1); break;
        default: break;
        }
    }
    // Digits only: from_chars takes no sign, blank or point for an unsigned type.
    std::uint64_t count = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    // `end` must reach the end of the text, or "5x" and "1.5h" would pass as 5 and 1. A lone "s"
    // is empty once its unit is cut.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Dividing the limit keeps the product below from overflowing. For hours it is 28800000 /
    // 3600000 = 8, so "8h" passes and "9h" does not.
    if (count == 0 || count > kLongestIdleMs / unitMs) return std::nullopt;
    return count * unitMs;
}

// Unknown first words return Kind::None, so the caller can offer them to the other modes. Once the
// name matches, every mistake becomes BadTime or Usage instead.
IdleCommand ParseIdleCommand(const std::vector<std::string>& args) {
    IdleCommand command;
    if (args.empty() || args[0].size() < 3 || args[0][0] != '-') return command;
    const std::string& first = args[0];
    // rfind with position 0 tests only the start of the word, so it acts as a prefix check.
    std::string_view name = std::string_view(first).substr(first.rfind("--", 0) == 0 ? 2 : 1);
    std::optional<std::string> value;
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
        // Copied before `name` is shortened. "--when-idle=" yields an empty value, not a missing
        // one, so the next word is not taken in its place.
        value = std::string(name.substr(equals + 1));
        name = name.substr(0, equals);
    }
    if (name != "when-idle" && name != "autostart") return command;
    // Counts the words consumed so far. "--autostart=on 10m" leaves it at 1 and "--autostart on
    // 10m" makes it 2; either way args[used] is the time.
    std::size_t used = 1;
    if (!value && args.size() > 1) {
        value = args[1];
        used = 2;
    }
    if (name == "when-idle") {
        const auto ms = value ? ParseIdleTime(*value) : std::nullopt;
        if (!ms) {
            command.kind = IdleCommand::Kind::BadTime;
            command.text = value.value_or("");
            return command;
        }
        command.kind = IdleCommand::Kind::WhenIdle;
        command.idleMs = *ms;
    } else if (value == "on") {
        command.kind = IdleCommand::Kind::AutostartOn;
        command.idleMs = kDefaultAutostartIdleMs;
        // The idle time the entry starts the watcher with, when given.
        if (args.size() > used) {
            // Whatever follows "on" is read as a time, so a stray word there is reported as
            // BadTime, not Usage.
            const auto ms = ParseIdleTime(args[used]);
            if (!ms) {
                command.kind = IdleCommand::Kind::BadTime;
                command.text = args[used];
                return command;
            }
            command.idleMs = *ms;
            ++used;
        }
    } else if (value == "off") {
        command.kind = IdleCommand::Kind::AutostartOff;
    } else {
        command.kind = IdleCommand::Kind::Usage;
        return command;
    }
    // A leftover word overrides the kind chosen above, so "--autostart off now" prints the usage
    // and removes nothing.
    if (args.size() > used) {
        command.kind = IdleCommand::Kind::Usage;
        command.text = args[used];
    }
    return command;
}

std::string BadIdleTimeLine(std::string_view programName, std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 misreads a chain of temporaries as overlapping.
    std::string line(programName);
    line += ": ";
    // Empty stands for both a missing value and an empty one.
    if (text.empty()) {
        line += "no idle time was given";
    } else {
        line.append("'").append(text).append("' is no idle time");
    }
    line += ": give minutes (5) or a time with a unit (30s, 5m, 1h), from 1 second to 8 hours";
    return line;
}

}  // namespace zerpo::idle
