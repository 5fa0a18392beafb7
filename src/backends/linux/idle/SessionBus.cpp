// Connecting to the session bus without launching one, and asking the session manager.
#include "SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace zerpo::idle {
namespace {

// The session manager answers at once; a hung one must not hold the watcher for long.
constexpr int kCallTimeoutMs = 2000;

}  // namespace

GDBusConnection* ConnectSessionBus() {
    std::string address;
    if (const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS"); given != nullptr && *given != '\0') {
        address = given;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        const std::string socket = std::string(runtime) + "/bus";
        struct stat info {};
        if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return nullptr;
        address = "unix:path=" + socket;
    } else {
        return nullptr;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) {
        g_error_free(error);
        return nullptr;
    }
    // The bus going away ends the watcher through the sources, not the process here.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    return bus;
}

bool NameHasOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                                  nullptr, nullptr);
    if (reply == nullptr) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

bool SessionIdleInhibited(GDBusConnection* bus) {
    if (bus == nullptr) return false;
    constexpr guint32 kInhibitIdle = 8;
    // Never started for the question: a session without one has no inhibitors.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "IsInhibited",
        g_variant_new("(u)", kInhibitIdle), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
        nullptr, nullptr);
    if (reply == nullptr) return false;
    gboolean inhibited = FALSE;
    g_variant_get(reply, "(b)", &inhibited);
    g_variant_unref(reply);
    return inhibited != FALSE;
}

}  // namespace zerpo::idle
