// The watcher's own org.freedesktop.ScreenSaver: Inhibit, UnInhibit, and GetActive (never active:
// the watcher is no locker).
#include "ScreenSaverService.h"

namespace zerpo::idle {
namespace {

// Serves a D-Bus screen saver interface and keeps a table of the inhibitions callers take out,
// keyed by cookie. The constructor registers the object on both paths and then asks for the name;
// OnAcquired and OnLost keep the flag that Inhibited checks before it looks at the table. An entry
// leaves through UnInhibit, when its caller leaves the bus, or with all the others when the name
// is lost. The callbacks run from the GLib main loop with a bare pointer to the object, so the
// destructor has to withdraw them.
constexpr const char* kName = "org.freedesktop.ScreenSaver";
constexpr const char* kPaths[] = {"/ScreenSaver", "/org/freedesktop/ScreenSaver"};
// GDBus checks a call's arguments against this description before OnCall runs, which is why OnCall
// can unpack them with fixed formats. A method added here needs a branch there.
constexpr const char* kInterfaceXml = R"(
<node>
  <interface name="org.freedesktop.ScreenSaver">
    <method name="Inhibit">
      <arg type="s" name="application_name" direction="in"/>
      <arg type="s" name="reason_for_inhibit" direction="in"/>
      <arg type="u" name="cookie" direction="out"/>
    </method>
    <method name="UnInhibit">
      <arg type="u" name="cookie" direction="in"/>
    </method>
    <method name="GetActive">
      <arg type="b" name="active" direction="out"/>
    </method>
  </interface>
</node>)";

}  // namespace

ScreenSaverService::ScreenSaverService(GDBusConnection* bus) : bus_(G_DBUS_CONNECTION(g_object_ref(bus))) {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterfaceXml, nullptr);
    // The two null entries are the property accessors; the interface declares no properties.
    static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
    for (int i = 0; i < 2; ++i) {
        // Registered before the name is asked for, so that a call sent to the name as soon as it
        // is ours finds the object. A path that cannot be registered leaves 0, which the
        // destructor skips.
        objects_[i] = g_dbus_connection_register_object(bus_, kPaths[i], node->interfaces[0], &vtable, this, nullptr,
                                                        nullptr);
    }
    g_dbus_node_info_unref(node);
    // A caller leaving the bus ends its inhibitions, as it would with a desktop's service.
    ownerSubscription_ = g_dbus_connection_signal_subscribe(
        bus_, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus", nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, OnOwnerChanged, this, nullptr);
    // Queued behind a service that holds the name already; replaced by a locker that asks.
    nameId_ = g_bus_own_name_on_connection(bus_, kName, G_BUS_NAME_OWNER_FLAGS_ALLOW_REPLACEMENT, OnAcquired, OnLost,
                                           this, nullptr);
}

ScreenSaverService::~ScreenSaverService() {
    // Gives the name up at once, so that nothing calls a watcher that is gone.
    if (nameId_ != 0) g_bus_unown_name(nameId_);
    if (ownerSubscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, ownerSubscription_);
    for (guint id : objects_) {
        if (id != 0) g_dbus_connection_unregister_object(bus_, id);
    }
    // Waits until messages still queued, such as a reply just given, are written out, since the
    // process may end soon after.
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
}

// `who` is written only when the result is true. The map is ordered, so with cookies 2 and 5 in it
// the entry of 2 is named, in the form "player (video)".
bool ScreenSaverService::Inhibited(std::string& who) const {
    if (!owned_ || inhibitions_.empty()) return false;
    const Inhibition& first = inhibitions_.begin()->second;
    who = first.application + " (" + first.reason + ")";
    return true;
}

// Every path through here answers the invocation exactly once; a caller left without an answer
// would wait for its own timeout.
void ScreenSaverService::OnCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                                const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                                gpointer data) {
    auto* self = static_cast<ScreenSaverService*>(data);
    const std::string name = method;
    if (name == "Inhibit") {
        const gchar* application = nullptr;
        const gchar* reason = nullptr;
        g_variant_get(parameters, "(&s&s)", &application, &reason);
        std::uint32_t cookie = self->nextCookie_++;
        // The counter wraps from 4294967295 to 0. That value is skipped and 1 is given instead, so
        // no caller ever gets 0 as its cookie.
        if (cookie == 0) cookie = self->nextCookie_++;
        // The borrowed strings are copied into the entry, as they do not outlive the call. The
        // sender is the caller's unique name, the key by which UnInhibit and OnOwnerChanged find
        // whose entry it is.
        self->inhibitions_[cookie] = {sender != nullptr ? sender : "", application, reason};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", cookie));
    } else if (name == "UnInhibit") {
        guint32 cookie = 0;
        g_variant_get(parameters, "(u)", &cookie);
        const auto it = self->inhibitions_.find(cookie);
        // Only its caller ends an inhibition.
        if (it == self->inhibitions_.end() || it->second.caller != (sender != nullptr ? sender : "")) {
            // A cookie that belongs to another caller gets the same answer as one that does not
            // exist.
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                       "no such inhibition of this caller");
            return;
        }
        self->inhibitions_.erase(it);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "GetActive") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    }
}

// The subscription names no particular bus name, since callers are not known beforehand, so this
// runs for every name that changes owner.
void ScreenSaverService::OnOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                        GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) return;
    const gchar* name = nullptr;
    const gchar* before = nullptr;
    const gchar* after = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &before, &after);
    // A unique name is never given again: its owner has left.
    if (name[0] != ':' || after[0] != '\0') return;
    auto& inhibitions = static_cast<ScreenSaverService*>(data)->inhibitions_;
    for (auto it = inhibitions.begin(); it != inhibitions.end();) {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns. One
        // caller may hold several entries, and all of them go.
        it = it->second.caller == name ? inhibitions.erase(it) : std::next(it);
    }
}

void ScreenSaverService::OnAcquired(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<ScreenSaverService*>(data)->owned_ = true;
}

// GLib also calls this when the name is not had at first, as when the request waits in the queue
// behind another holder.
void ScreenSaverService::OnLost(GDBusConnection*, const gchar*, gpointer data) {
    // A locker took the name over: the inhibitions players hold from now on are its own.
    auto* self = static_cast<ScreenSaverService*>(data);
    self->owned_ = false;
    // nextCookie_ runs on, so a cookie from before the loss does not soon match a new entry if the
    // name comes back.
    self->inhibitions_.clear();
}

}  // namespace zerpo::idle
