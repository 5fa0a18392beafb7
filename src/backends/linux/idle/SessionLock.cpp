// Asking the lockers the plan names, and listening for their signals.
#include "SessionLock.h"

#include <cstdlib>

#include "GuardPlan.h"
#include "SessionBus.h"

namespace zerpo::idle {
namespace {

// Tells whether the session is locked by asking the planned lockers in turn, and reports the
// moment of locking through a callback driven by D-Bus signals and XScreenSaver. The constructor
// subscribes, and the handlers then run from GLib's main loop. The ActiveChanged handler also
// records what it hears in announced_, which Locked consults before it makes a call. The logind
// session path stays empty until it is found, and each Locked call tries again until then.
constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindSession = "org.freedesktop.login1.Session";

// The lockers' services, by bus name: each has the same GetActive and ActiveChanged.
struct Locker {
    // Serves as bus name, as interface and as the key into announced_, so an entry works only
    // where the service uses one name for both.
    const char* name;
    const char* path;
    bool LockPlan::*planned;
};
constexpr Locker kLockers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", &LockPlan::freedesktopScreenSaver},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", &LockPlan::gnomeScreenSaver},
    {"org.mate.ScreenSaver", "/org/mate/ScreenSaver", &LockPlan::mateScreenSaver},
    {"org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver", &LockPlan::cinnamonScreenSaver},
};

// A null reply counts as not locked, so Locked goes on to the next locker.
bool LockerActive(GDBusConnection* bus, const Locker& locker) {
    GVariant* reply = CallService(bus, locker.name, locker.path, locker.name, "GetActive", nullptr, "(b)");
    if (reply == nullptr) return false;
    gboolean active = FALSE;
    g_variant_get(reply, "(b)", &active);
    g_variant_unref(reply);
    return active != FALSE;
}

}  // namespace

// Takes its own reference on each bus, which keeps the connections alive for the unsubscribing in
// the destructor. The handlers get a raw this, so the object must stay at one address while
// subscribed.
SessionLock::SessionLock(GDBusConnection* bus, GDBusConnection* system,
                         std::function<void(const std::string&)> onLock)
    : bus_(bus != nullptr ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr),
      system_(system != nullptr ? G_DBUS_CONNECTION(g_object_ref(system)) : nullptr),
      onLock_(std::move(onLock)) {
    if (bus_ != nullptr) {
        // Every locker's ActiveChanged, whatever its interface; the watcher's own service sends none.
        activeSubscription_ = g_dbus_connection_signal_subscribe(bus_, nullptr, nullptr, "ActiveChanged", nullptr,
                                                                 nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnActiveChanged,
                                                                 this, nullptr);
    }
    // May find no session yet; Locked repeats the attempt.
    FollowLogindSession();
    // XScreenSaver runs on X11 desktops only; in a Wayland session the X server is XWayland's.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland == nullptr || *wayland == '\0') {
        xscreensaver_ = XScreenSaverStatus::Connect([this] { onLock_("XScreenSaver"); });
    }
}

SessionLock::~SessionLock() {
    // Its callback captures this and uses onLock_, so it goes first.
    xscreensaver_.reset();
    // The subscription ids mean something only to their connection, so they are given back before
    // the references are dropped.
    if (activeSubscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, activeSubscription_);
    if (lockSubscription_ != 0) g_dbus_connection_signal_unsubscribe(system_, lockSubscription_);
    if (propertiesSubscription_ != 0) g_dbus_connection_signal_unsubscribe(system_, propertiesSubscription_);
    if (system_ != nullptr) g_object_unref(system_);
    if (bus_ != nullptr) g_object_unref(bus_);
}

void SessionLock::FollowLogindSession() {
    // A path already found ends the call here, which keeps the logind signals from being
    // subscribed twice and onLock_ from running twice for one lock.
    if (system_ == nullptr || !sessionPath_.empty() || !NameHasOwner(system_, kLogind)) return;
    sessionPath_ = LogindSessionPath(system_);
    if (sessionPath_.empty()) return;
    lockSubscription_ = g_dbus_connection_signal_subscribe(system_, nullptr, kLogindSession, "Lock",
                                                           sessionPath_.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                           OnLogindLock, this, nullptr);
    // The last string filters on the signal's first argument, the interface whose properties
    // changed, so changes to other interfaces on the same path are not delivered.
    propertiesSubscription_ = g_dbus_connection_signal_subscribe(
        system_, nullptr, "org.freedesktop.DBus.Properties", "PropertiesChanged", sessionPath_.c_str(), kLogindSession,
        G_DBUS_SIGNAL_FLAGS_NONE, OnLogindProperties, this, nullptr);
}

bool SessionLock::Locked(std::string& by) {
    FollowLogindSession();
    SessionServices services = FindServices(bus_, system_);
    // For logind the plan needs a known session path, not just a running service, because
    // LockedHint is read from that path.
    services.logindSession = !sessionPath_.empty();
    services.xscreensaver = xscreensaver_ != nullptr && xscreensaver_->Present();
    const LockPlan plan = PlanLockWatch(services);
    for (const Locker& locker : kLockers) {
        if (!(plan.*locker.planned)) continue;
        const auto announced = announced_.find(locker.name);
        // A last announcement of true settles the question without a call. After false, or with no
        // announcement, the locker is still asked.
        if ((announced != announced_.end() && announced->second) || LockerActive(bus_, locker)) {
            by = locker.name;
            return true;
        }
    }
    if (plan.logindSession) {
        GVariant* value = ReadProperty(system_, kLogind, sessionPath_.c_str(), kLogindSession, "LockedHint");
        // The type is checked before the boolean is read, and the result is copied out before the
        // value is released below.
        const bool locked = value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                            g_variant_get_boolean(value);
        if (value != nullptr) g_variant_unref(value);
        if (locked) {
            by = "logind's LockedHint";
            return true;
        }
    }
    if (plan.xscreensaver && xscreensaver_->Locked()) {
        by = "XScreenSaver";
        return true;
    }
    return false;
}

void SessionLock::OnActiveChanged(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                                  const gchar*, GVariant* parameters, gpointer data) {
    // The subscription matches the signal's name from any sender, so one with other arguments is
    // dropped here.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    gboolean active = FALSE;
    g_variant_get(parameters, "(b)", &active);
    auto* self = static_cast<SessionLock*>(data);
    self->announced_[interface] = active != FALSE;
    // An unlock only updates announced_; the callback hears of locks alone.
    if (active) self->onLock_(interface);
}

void SessionLock::OnLogindLock(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                               gpointer data) {
    // logind asks the session's locker to lock: the show makes way for it.
    static_cast<SessionLock*>(data)->onLock_("logind's Lock");
}

void SessionLock::OnLogindProperties(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                     GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
    // Child 1 is the dictionary of changed values, between the interface name and the list of
    // invalidated names. It comes as a new reference, released after the lookup.
    GVariant* changed = g_variant_get_child_value(parameters, 1);
    gboolean locked = FALSE;
    // The lookup fails when LockedHint is absent or not a boolean, so a change to some other
    // property does nothing.
    const bool has = g_variant_lookup(changed, "LockedHint", "b", &locked);
    g_variant_unref(changed);
    if (has && locked) static_cast<SessionLock*>(data)->onLock_("logind's LockedHint");
}

}  // namespace zerpo::idle
