// GNOME's idle signal: mutter's org.gnome.Mutter.IdleMonitor on the session bus. An idle watch
// fires each time the session has been idle for the time; a user-active watch fires once, at the
// next input, and is asked for again after each idle time. Watches die with our connection, and
// with the monitor's: a monitor that restarts (a new owner of its name) gets them again.
#pragma once
#include <gio/gio.h>

#include <memory>

#include "IdleSource.h"

namespace zerpo::idle {

class MutterIdleSource : public IdleSource {
public:
    // Nothing unless mutter's monitor is on the bus.
    static std::unique_ptr<MutterIdleSource> Connect(GDBusConnection* bus);
    ~MutterIdleSource() override;

    bool Start(std::uint64_t idleMs, IdleListener& listener, std::string& error) override;

private:
    explicit MutterIdleSource(GDBusConnection* bus);
    static void OnWatchFired(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                             GVariant* parameters, gpointer data);
    static void OnOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                               GVariant* parameters, gpointer data);
    static void OnClosed(GDBusConnection*, gboolean, GError*, gpointer data);
    bool AddWatch(const char* method, GVariant* parameters, guint32& id, std::string& error);

    GDBusConnection* bus_;
    IdleListener* listener_ = nullptr;
    guint firedSubscription_ = 0;
    guint ownerSubscription_ = 0;
    gulong closedHandler_ = 0;
    guint32 idleWatch_ = 0;
    guint32 activeWatch_ = 0;
    std::uint64_t idleMs_ = 0;
};

}  // namespace zerpo::idle
