// Connecting to the session bus without launching one, and asking the session manager.
#include "SessionBus.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zerpo::idle {
namespace {

// The services answer at once; a hung one must not hold the watcher for long.
constexpr int kCallTimeoutMs = 2000;

// Opens a private connection and blocks until it is ready. The message bus flag makes GDBus say
// Hello, which earns the unique name that FindServices compares; the client flag makes it
// authenticate. Failure is not reported, only returned as nullptr.
GDBusConnection* ConnectAddress(const std::string& address) {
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

// stat follows symbolic links, so a link to a socket counts. A path that is missing or cannot be
// reached is no socket.
bool IsSocket(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

// The first variable that is set decides. An address that fails to connect is not followed by a
// try at the runtime directory.
GDBusConnection* ConnectSessionBus() {
    std::string address;
    if (const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS"); given != nullptr && *given != '\0') {
        address = given;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        // For example, /run/user/1000 gives unix:path=/run/user/1000/bus.
        const std::string socket = std::string(runtime) + "/bus";
        if (!IsSocket(socket)) return nullptr;
        address = "unix:path=" + socket;
    } else {
        return nullptr;
    }
    return ConnectAddress(address);
}

// As with the session bus, an address from the environment is final: if it fails, the standard
// socket is not tried.
GDBusConnection* ConnectSystemBus() {
    if (const char* given = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); given != nullptr && *given != '\0') {
        return ConnectAddress(given);
    }
    constexpr const char* kSocket = "/run/dbus/system_bus_socket";
    if (!IsSocket(kSocket)) return nullptr;
    return ConnectAddress(std::string("unix:path=") + kSocket);
}

std::string NameOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = CallService(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "GetNameOwner", g_variant_new("(s)", name), "(s)");
    // The bus answers with an error when nobody holds the name, so this covers both that and a
    // failed call.
    if (reply == nullptr) return {};
    const gchar* owner = nullptr;
    g_variant_get(reply, "(&s)", &owner);
    // Copied before the reply is released, because `owner` points into it.
    std::string result = owner;
    g_variant_unref(reply);
    return result;
}

// GDBus turns a reply of another type into an error, so callers can unpack what they get without
// checking it. Errors are dropped: an absent service, a refusal and a timeout all look the same.
// The calling thread is blocked meanwhile, for up to two seconds.
GVariant* CallService(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                      const char* method, GVariant* parameters, const char* replyType) {
    if (bus == nullptr) {
        // A newly built variant is floating, and here no call takes it over, so it is sunk and
        // released. Callers can therefore build their arguments inline even when the bus may be
        // nullptr.
        if (parameters != nullptr) g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    return g_dbus_connection_call_sync(bus, name, path, interface, method, parameters,
                                       G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
                                       nullptr, nullptr);
}

// Get wraps the value in a variant, and unpacking "(v)" gives a new reference to the inner value,
// which outlives the reply. The caller releases it, and must check its type, as only the wrapper's
// type is checked here.
GVariant* ReadProperty(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                       const char* property) {
    GVariant* reply = CallService(bus, name, path, "org.freedesktop.DBus.Properties", "Get",
                                  g_variant_new("(ss)", interface, property), "(v)");
    if (reply == nullptr) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

// `bus` must not be nullptr, unlike in CallService. The bus itself answers, so no service is
// started by the question. A failed call counts as no owner.
bool NameHasOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                                  nullptr, nullptr);
    if (reply == nullptr) return false;
    // The "b" format writes a gboolean, which is as wide as an int; the address of a C++ bool
    // would give it too little room.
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
    // A manager that is absent, refuses or does not answer in time counts as no inhibitor, so it
    // cannot keep the show away.
    if (reply == nullptr) return false;
    gboolean inhibited = FALSE;
    g_variant_get(reply, "(b)", &inhibited);
    g_variant_unref(reply);
    return inhibited != FALSE;
}

// A snapshot, taken with one blocking call for each name. The session bus is asked seven times at
// up to two seconds each, so a bus that hangs can hold the caller for 14 seconds, and the system
// bus adds two more.
SessionServices FindServices(GDBusConnection* bus, GDBusConnection* system) {
    SessionServices s;
    s.sessionBus = bus != nullptr;
    if (bus != nullptr) {
        s.gnomeSessionManager = NameHasOwner(bus, "org.gnome.SessionManager");
        const std::string owner = NameOwner(bus, "org.freedesktop.ScreenSaver");
        // Unique names belong to connections, so our own service is recognised only if it was
        // registered on this same `bus`. If the owner is :1.42 and so are we, nobody else serves
        // it.
        s.screenSaverElsewhere = !owner.empty() && owner != g_dbus_connection_get_unique_name(bus);
        s.powerManagement = NameHasOwner(bus, "org.freedesktop.PowerManagement");
        s.kdePolicyAgent = NameHasOwner(bus, "org.kde.Solid.PowerManagement.PolicyAgent");
        s.gnomeScreenSaver = NameHasOwner(bus, "org.gnome.ScreenSaver");
        s.mateScreenSaver = NameHasOwner(bus, "org.mate.ScreenSaver");
        s.cinnamonScreenSaver = NameHasOwner(bus, "org.cinnamon.ScreenSaver");
    }
    if (system != nullptr) s.logind = NameHasOwner(system, "org.freedesktop.login1");
    return s;
}

std::string LogindSessionPath(GDBusConnection* system) {
    constexpr const char* kName = "org.freedesktop.login1";
    constexpr const char* kPath = "/org/freedesktop/login1";
    constexpr const char* kManager = "org.freedesktop.login1.Manager";
    GVariant* reply = nullptr;
    if (const char* id = std::getenv("XDG_SESSION_ID"); id != nullptr && *id != '\0') {
        reply = CallService(system, kName, kPath, kManager, "GetSession", g_variant_new("(s)", id), "(o)");
    }
    // Reached without a session id in the environment, and also when logind does not know the id
    // given. With no system bus both calls return nullptr and the result is empty.
    if (reply == nullptr) {
        reply = CallService(system, kName, kPath, kManager, "GetSessionByPID",
                            g_variant_new("(u)", static_cast<guint32>(getpid())), "(o)");
    }
    if (reply == nullptr) return {};
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    std::string result = path;
    g_variant_unref(reply);
    return result;
}

}  // namespace zerpo::idle
