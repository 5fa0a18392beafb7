// The autostart entry: its path, its text, and the file itself.
#include "AutostartEntry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zerpo::idle {
namespace {

// Takes the error number as a value, so callers can save errno before clean-up calls that may
// change it.
std::string ErrorText(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// mkdir -p, each folder made private to the user as ~/.config is.
std::optional<std::string> MakeFolders(const std::string& folder) {
    // The search starts at 1 to skip the root's slash. For "/home/u/.config" the parts are
    // "/home", "/home/u" and, with no slash left, the whole path, after which the loop returns.
    for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // EEXIST lets folders that are already there pass, with their permissions left as they
        // are.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return ErrorText(part, errno);
        if (slash == std::string::npos) return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> AutostartPath(const char* xdgConfigHome, const char* home) {
    std::string config;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        config = xdgConfigHome;
    } else if (home != nullptr && home[0] == '/') {
        config = std::string(home) + "/.config";
    } else {
        return std::nullopt;
    }
    while (config.size() > 1 && config.back() == '/') config.pop_back();
    return config + "/autostart/zerpo-when-idle.desktop";
}

// Two layers of escaping: the Exec line's quoting first, then that of string values. A backslash
// in the argument thus becomes two in the quotes and four in the file, and a dollar sign gets two
// backslashes before it.
std::string QuoteExecArgument(std::string_view argument) {
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string out;
    // An empty argument needs the quotes too, or it would vanish from the command line. A percent
    // sign alone does not call for them: "50%" becomes 50%% unquoted.
    const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    if (quote) out += '"';
    for (const char c : argument) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        // Inside quotes these four take a backslash.
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
    }
    if (quote) out += '"';
    // Applied last because a reader undoes the string escapes before it splits the line into
    // arguments.
    return EscapeEntryString(out);
}

std::string EscapeEntryString(std::string_view value) {
    // The file format escapes backslashes and line breaks in every string value.
    std::string escaped;
    for (const char c : value) {
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Picks the largest unit that divides the time evenly: 7200000 ms gives "2h", 5400000 gives "90m"
// and 90000 gives "90s". Fractions of a second are dropped, so 1500 gives "1s", and anything under
// 1000 gives "0h".
std::string IdleTimeWord(std::uint64_t idleMs) {
    const std::uint64_t seconds = idleMs / 1000;
    if (seconds % 3600 == 0) return std::to_string(seconds / 3600) + "h";
    if (seconds % 60 == 0) return std::to_string(seconds / 60) + "m";
    return std::to_string(seconds) + "s";
}

// TryExec holds a plain path, so it gets the string escapes alone; Exec is a command line and
// needs the quoting and doubled percent signs as well.
std::string AutostartEntryText(std::string_view program, std::uint64_t idleMs) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Zerpo when idle\n"
           "Comment=Starts the Zerpo screen saver when the session has been idle for " + IdleTimeWord(idleMs) + "\n"
           // The session skips the entry once the program is gone, rather than fail at each login.
           "TryExec=" + EscapeEntryString(program) + "\n"
           "Exec=" + QuoteExecArgument(program) + " --when-idle " + IdleTimeWord(idleMs) + "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::optional<std::string> WriteAutostartEntry(const std::string& path, const std::string& text) {
    // The path must contain a slash, as those from AutostartPath do; without one, the whole name
    // would be taken for the folder.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (auto error = MakeFolders(folder)) return error;
    // A whole file or the old one: written beside it, then renamed over it.
    const std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "we");
    if (file == nullptr) return ErrorText(temporary, errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Saved before fclose, which can overwrite errno.
    const int writeError = errno;
    // fclose stands first so that the file is closed even after a short write. It can also be the
    // call that fails, since buffered text may reach the disk only then.
    if (std::fclose(file) != 0 || !written) {
        const int error = written ? errno : writeError;
        std::remove(temporary.c_str());
        return ErrorText(temporary, error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        return ErrorText(path, error);
    }
    return std::nullopt;
}

// A missing entry, or a missing folder, is no error: the result is empty and `existed` stays
// false.
std::optional<std::string> RemoveAutostartEntry(const std::string& path, bool& existed) {
    existed = false;
    if (unlink(path.c_str()) == 0) {
        existed = true;
        return std::nullopt;
    }
    if (errno == ENOENT) return std::nullopt;
    return ErrorText(path, errno);
}

}  // namespace zerpo::idle
