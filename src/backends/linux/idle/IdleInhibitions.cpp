// Asking each inhibition service the plan names, in the order players try them.
#include "IdleInhibitions.h"

#include <sstream>

#include "GuardPlan.h"
#include "SessionBus.h"

namespace zerpo::idle {
namespace {

bool PowerManagementInhibited(GDBusConnection* bus) {
    GVariant* reply = CallService(bus, "org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
                                  "org.freedesktop.PowerManagement.Inhibit", "HasInhibit", nullptr, "(b)");
    if (reply == nullptr) return false;
    gboolean held = FALSE;
    g_variant_get(reply, "(b)", &held);
    g_variant_unref(reply);
    return held != FALSE;
}

// KDE's policy agent: inhibitions of the screen's settings (the screen saver's) or of the session.
bool KdePolicyAgentInhibited(GDBusConnection* bus) {
    constexpr guint32 kInterruptSession = 1, kChangeScreenSettings = 4;
    for (guint32 policy : {kChangeScreenSettings, kInterruptSession}) {
        GVariant* reply = CallService(bus, "org.kde.Solid.PowerManagement.PolicyAgent",
                                      "/org/kde/Solid/PowerManagement/PolicyAgent",
                                      "org.kde.Solid.PowerManagement.PolicyAgent", "HasInhibition",
                                      g_variant_new("(u)", policy), "(b)");
        if (reply == nullptr) continue;
        gboolean held = FALSE;
        g_variant_get(reply, "(b)", &held);
        g_variant_unref(reply);
        if (held) return true;
    }
    return false;
}

// logind's BlockInhibited lists what block inhibitors hold, separated by colons ("idle:sleep").
bool LogindIdleInhibited(GDBusConnection* system) {
    GVariant* value = ReadProperty(system, "org.freedesktop.login1", "/org/freedesktop/login1",
                                   "org.freedesktop.login1.Manager", "BlockInhibited");
    if (value == nullptr) return false;
    bool held = false;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        std::istringstream what(g_variant_get_string(value, nullptr));
        for (std::string item; std::getline(what, item, ':');) held = held || item == "idle";
    }
    g_variant_unref(value);
    return held;
}

}  // namespace

IdleInhibitions::IdleInhibitions(GDBusConnection* bus, GDBusConnection* system)
    : bus_(bus != nullptr ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr),
      system_(system != nullptr ? G_DBUS_CONNECTION(g_object_ref(system)) : nullptr) {
    // Held from the start, so that a player that starts before the first idle time finds it.
    if (bus_ != nullptr) screenSaver_ = std::make_unique<ScreenSaverService>(bus_);
}

IdleInhibitions::~IdleInhibitions() {
    screenSaver_.reset();
    if (system_ != nullptr) g_object_unref(system_);
    if (bus_ != nullptr) g_object_unref(bus_);
}

bool IdleInhibitions::Held(std::string& source) {
    // Asked anew each time: a desktop's daemons may start after the watcher, or restart.
    const InhibitionPlan plan = PlanInhibitions(FindServices(bus_, system_));
    std::string who;
    if (plan.serveScreenSaver && screenSaver_ != nullptr && screenSaver_->Inhibited(who)) {
        source = "org.freedesktop.ScreenSaver: " + who;
        return true;
    }
    if (plan.askPowerManagement && PowerManagementInhibited(bus_)) {
        source = "org.freedesktop.PowerManagement";
        return true;
    }
    if (plan.askKdePolicyAgent && KdePolicyAgentInhibited(bus_)) {
        source = "org.kde.Solid.PowerManagement.PolicyAgent";
        return true;
    }
    if (plan.askGnomeSession && SessionIdleInhibited(bus_)) {
        source = "org.gnome.SessionManager";
        return true;
    }
    if (plan.askLogind && LogindIdleInhibited(system_)) {
        source = "org.freedesktop.login1";
        return true;
    }
    source = plan.screenSaverUnseen ? "unseen: org.freedesktop.ScreenSaver is served by another program" : "";
    return false;
}

}  // namespace zerpo::idle
