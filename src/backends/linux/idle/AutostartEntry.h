// The user's XDG autostart entry for the watcher: where it lies, what it says, writing and removing
// it. Nothing starts at login unless the user wrote it (zerpo --autostart on).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zerpo::idle {

// The idle time an entry gets when none is given: what screen savers commonly start after.
inline constexpr std::uint64_t kDefaultAutostartIdleMs = 10 * 60 * 1000;

// $XDG_CONFIG_HOME/autostart/zerpo-when-idle.desktop, with ~/.config for an unset, empty or
// relative $XDG_CONFIG_HOME (the XDG base directory rules ignore one); nothing without either.
std::optional<std::string> AutostartPath(const char* xdgConfigHome, const char* home);

// One argument of an Exec line, quoted where the desktop entry format asks for it, with
// '%' doubled (it introduces field codes).
std::string QuoteExecArgument(std::string_view argument);
// A string value as the entry's format writes it: backslashes and line breaks escaped.
std::string EscapeEntryString(std::string_view value);

// The time as the command line takes it back: "90s", "5m", "2h".
std::string IdleTimeWord(std::uint64_t idleMs);

// The entry that runs `program --when-idle TIME`.
std::string AutostartEntryText(std::string_view program, std::uint64_t idleMs);

// Writes the entry (its folder made as needed), replacing it as a whole; the error's text when it
// cannot.
std::optional<std::string> WriteAutostartEntry(const std::string& path, const std::string& text);

// Removes it; `existed` says whether there was one. The error's text when it cannot.
std::optional<std::string> RemoveAutostartEntry(const std::string& path, bool& existed);

}  // namespace zerpo::idle
