// mutter's idle monitor over GDBus.
#include "MutterIdleSource.h"

#include <cstdio>

#include "SessionBus.h"

namespace zerpo::idle {
namespace {

// Turns the watches of a D-Bus idle monitor into SessionIdle, SessionActive and SessionGone calls
// on one listener. Connect yields an object only while the monitor's name has an owner; Start then
// subscribes to the signals and places the idle watch. A fired watch comes back as an id, which
// OnWatchFired compares with the two stored ids, where 0 stands for no watch. When the name
// changes hands, both ids are dropped and a new owner is asked for the same idle time. The
// callbacks need a running GLib main loop.
constexpr const char* kName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr int kCallTimeoutMs = 5000;

}  // namespace

std::unique_ptr<MutterIdleSource> MutterIdleSource::Connect(GDBusConnection* bus) {
    if (bus == nullptr || !NameHasOwner(bus, kName)) return nullptr;
    return std::unique_ptr<MutterIdleSource>(new MutterIdleSource(bus));
}

// Takes a reference of its own, which the destructor gives back; the caller still has to release
// the one it holds.
MutterIdleSource::MutterIdleSource(GDBusConnection* bus) : bus_(G_DBUS_CONNECTION(g_object_ref(bus))) {}

// An id of 0 marks a step Start never reached, so an object whose Start failed or was not called
// takes the same path. The connection may outlive this object, and its callbacks hold a bare
// `this`, so they go first.
MutterIdleSource::~MutterIdleSource() {
    if (firedSubscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, firedSubscription_);
    if (ownerSubscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, ownerSubscription_);
    if (closedHandler_ != 0) g_signal_handler_disconnect(bus_, closedHandler_);
    g_object_unref(bus_);
}

// Blocks until the monitor answers with the new watch's id, at most five seconds. The call takes
// over a floating `parameters`; null means a method without arguments. On failure `id` keeps its
// old value.
bool MutterIdleSource::AddWatch(const char* method, GVariant* parameters, guint32& id, std::string& error) {
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus_, kName, kPath, kName, method, parameters,
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                  kCallTimeoutMs, nullptr, &failure);
    if (reply == nullptr) {
        error = std::string(kName) + "." + method + ": " + failure->message;
        g_error_free(failure);
        return false;
    }
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    return true;
}

bool MutterIdleSource::Start(std::uint64_t idleMs, IdleListener& listener, std::string& error) {
    listener_ = &listener;
    // Listening first: a watch may fire as soon as it exists.
    firedSubscription_ = g_dbus_connection_signal_subscribe(bus_, kName, kName, "WatchFired", kPath, nullptr,
                                                            G_DBUS_SIGNAL_FLAGS_NONE, OnWatchFired, this, nullptr);
    ownerSubscription_ = g_dbus_connection_signal_subscribe(
        bus_, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus", kName,
        G_DBUS_SIGNAL_FLAGS_NONE, OnOwnerChanged, this, nullptr);
    closedHandler_ = g_signal_connect(bus_, "closed", G_CALLBACK(OnClosed), this);
    // Kept for OnOwnerChanged, which asks a new owner for the same time.
    idleMs_ = idleMs;
    if (!AddWatch("AddIdleWatch", g_variant_new("(t)", static_cast<guint64>(idleMs)), idleWatch_, error)) return false;
    // The monitor went between our question and the watch: it answers no more.
    if (!NameHasOwner(bus_, kName)) {
        error = std::string(kName) + " left the bus";
        return false;
    }
    return true;
}

// With idle watch 7 and no active watch, a signal for 7 asks for an active watch, gets 8, say, and
// reports idle. A signal for 8 then clears that field and reports activity, so the next 7 asks for
// a new one.
void MutterIdleSource::OnWatchFired(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                    GVariant* parameters, gpointer data) {
    auto* self = static_cast<MutterIdleSource*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(u)"))) return;
    guint32 id = 0;
    g_variant_get(parameters, "(u)", &id);
    if (id == self->idleWatch_ && id != 0) {
        // A user-active watch fires once: one for each idle time.
        if (self->activeWatch_ == 0) {
            std::string error;
            if (!self->AddWatch("AddUserActiveWatch", nullptr, self->activeWatch_, error)) self->activeWatch_ = 0;
        }
        self->listener_->SessionIdle();
    } else if (id == self->activeWatch_ && id != 0) {
        self->activeWatch_ = 0;
        self->listener_->SessionActive();
    }
}

void MutterIdleSource::OnOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                      GVariant* parameters, gpointer data) {
    const gchar* name = nullptr;
    const gchar* before = nullptr;
    const gchar* after = nullptr;
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) return;
    // The & borrows the strings from `parameters`, so they are valid only during this callback.
    g_variant_get(parameters, "(&s&s&s)", &name, &before, &after);
    auto* self = static_cast<MutterIdleSource*>(data);
    // GNOME Shell restarted, or the window manager replaced: the watches went with the old owner.
    // The session's end comes as the bus closing or the session manager's word, not as this.
    self->idleWatch_ = 0;
    // An outstanding active watch means that idle was reported and no input since. The owner that
    // would have told of the input is gone, so the idle time ends here.
    if (self->activeWatch_ != 0) {
        self->activeWatch_ = 0;
        self->listener_->SessionActive();
    }
    // A restart can come as two changes, :1.5 to nothing and then nothing to :1.9. The first only
    // clears the ids; the second places the watch with the new owner.
    if (after[0] == '\0') return;
    std::string error;
    if (!self->AddWatch("AddIdleWatch", g_variant_new("(t)", static_cast<guint64>(self->idleMs_)), self->idleWatch_,
                        error)) {
        std::fprintf(stderr, "zerpo: the restarted idle monitor refused the watch: %s\n", error.c_str());
    }
}

void MutterIdleSource::OnClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    static_cast<MutterIdleSource*>(data)->listener_->SessionGone();
}

}  // namespace zerpo::idle
