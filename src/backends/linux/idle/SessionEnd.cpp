// GNOME's session client protocol: RegisterClient, then QueryEndSession / EndSession / Stop on the
// client's own object, each answered with EndSessionResponse.
#include "SessionEnd.h"

#include <cstdlib>
#include <cstring>

#include "SessionBus.h"

namespace zerpo::idle {
namespace {

// Watches for the end of the session in three ways and reports each as SessionGone: the bus
// closing, the manager's SessionOver signal, and the messages to a registered client. The first
// two are connected before registration, so they stay in place if that fails. Registration yields
// an object path, and only then can the client's own messages be subscribed to. One logout may
// arrive in more than one of these ways, so the listener has to accept repeated calls. With no bus
// the object does nothing.
constexpr const char* kManager = "org.gnome.SessionManager";
constexpr const char* kManagerPath = "/org/gnome/SessionManager";
constexpr const char* kClientInterface = "org.gnome.SessionManager.ClientPrivate";
constexpr int kCallTimeoutMs = 2000;

}  // namespace

SessionEnd::SessionEnd(GDBusConnection* bus, IdleListener& listener) : listener_(listener) {
    if (bus == nullptr) return;
    bus_ = G_DBUS_CONNECTION(g_object_ref(bus));
    closedHandler_ = g_signal_connect(bus_, "closed", G_CALLBACK(OnClosed), this);
    overSubscription_ = g_dbus_connection_signal_subscribe(bus_, kManager, kManager, "SessionOver", kManagerPath,
                                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnSessionOver, this,
                                                           nullptr);
    Register();
}

SessionEnd::~SessionEnd() {
    if (bus_ == nullptr) return;
    if (clientSubscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, clientSubscription_);
    if (overSubscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, overSubscription_);
    if (closedHandler_ != 0) g_signal_handler_disconnect(bus_, closedHandler_);
    g_object_unref(bus_);
}

void SessionEnd::Register() {
    if (!NameHasOwner(bus_, kManager)) return;
    // The session manager's id for an autostarted client; the show must not take it as its own.
    const char* given = std::getenv("DESKTOP_AUTOSTART_ID");
    // Copied before unsetenv, which may invalidate the pointer that getenv gave.
    const std::string startupId = given != nullptr ? given : "";
    unsetenv("DESKTOP_AUTOSTART_ID");
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kManager, kManagerPath, kManager, "RegisterClient", g_variant_new("(ss)", "zerpo-when-idle", startupId.c_str()),
        G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
    if (reply == nullptr) return;
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    // `path` points into the reply, while Respond needs it for as long as the object lives.
    clientPath_ = path;
    g_variant_unref(reply);
    // The null member subscribes to every signal of the interface on our path; OnClientSignal
    // tells them apart by name.
    clientSubscription_ = g_dbus_connection_signal_subscribe(bus_, kManager, kClientInterface, nullptr,
                                                             clientPath_.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                             OnClientSignal, this, nullptr);
}

// TRUE agrees to the end of the session, and the string is the reason, which is left empty. Only
// OnClientSignal calls this, so clientPath_ is already set. The reply carries nothing we use and
// is just released.
void SessionEnd::Respond() {
    GVariant* reply = g_dbus_connection_call_sync(bus_, kManager, clientPath_.c_str(), kClientInterface,
                                                  "EndSessionResponse", g_variant_new("(bs)", TRUE, ""), nullptr,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
    if (reply != nullptr) g_variant_unref(reply);
}

void SessionEnd::OnClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    static_cast<SessionEnd*>(data)->listener_.SessionGone();
}

void SessionEnd::OnClientSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                                GVariant*, gpointer data) {
    auto* self = static_cast<SessionEnd*>(data);
    // Nothing of ours holds a logout back.
    if (std::strcmp(signal, "QueryEndSession") == 0) {
        // This is only a question, and the logout may still be called off, so the watcher agrees
        // and goes on.
        self->Respond();
    } else if (std::strcmp(signal, "EndSession") == 0) {
        // Answered before the listener is told, since SessionGone may lead to shutdown while the
        // manager still waits for our word.
        self->Respond();
        self->listener_.SessionGone();
    } else if (std::strcmp(signal, "Stop") == 0) {
        self->listener_.SessionGone();
    }
}

void SessionEnd::OnSessionOver(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                               gpointer data) {
    static_cast<SessionEnd*>(data)->listener_.SessionGone();
}

}  // namespace zerpo::idle
