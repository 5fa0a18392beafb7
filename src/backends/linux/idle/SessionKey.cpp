// The session's key and the lock's name.
#include "SessionKey.h"

#include <cstdint>
#include <cstdio>

namespace zerpo::idle {
namespace {

// Builds one text key from the session's environment values, then hashes it into a short socket
// name, so that watchers on the same display arrive at the same name. An empty value counts as
// unset, just as a null one does.
bool Set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string SessionKey(const SessionPlaces& places) {
    if (Set(places.waylandDisplay)) {
        const std::string name = places.waylandDisplay;
        // An absolute socket path is complete by itself; a bare name is unique only within its
        // runtime directory.
        if (name.front() == '/' || !Set(places.runtimeDir)) return "wayland:" + name;
        return "wayland:" + std::string(places.runtimeDir) + "/" + name;
    }
    if (Set(places.display)) {
        std::string display = places.display;
        // ":0", ":0.0", "unix:0" and "localhost/unix:0.1" are the same server.
        const std::size_t colon = display.rfind(':');
        if (colon != std::string::npos) {
            std::string host = display.substr(0, colon);
            std::string number = display.substr(colon + 1);
            // Only the part after the last colon is cut, so dots in a host name stay:
            // "localhost/unix:0.1" ends as "x11::0".
            if (const std::size_t dot = number.find('.'); dot != std::string::npos) number.erase(dot);
            if (host == "unix" || host.ends_with("/unix")) host.clear();
            display = host + ":" + number;
        }
        return "x11:" + display;
    }
    if (Set(places.sessionBus)) return "bus:" + std::string(places.sessionBus);
    return "";
}

std::string WatcherLockName(unsigned uid, const std::string& key) {
    // FNV-1a: the same name for the same key in every build.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
        // The cast stops bytes above 127 from sign-extending into the hash where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "zerpo-when-idle/%u/%016llx", uid, static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace zerpo::idle
