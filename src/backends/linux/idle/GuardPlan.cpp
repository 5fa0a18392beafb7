// The choice of inhibition and lock services.
#include "GuardPlan.h"

namespace zerpo::idle {

InhibitionPlan PlanInhibitions(const SessionServices& s) {
    InhibitionPlan plan;
    plan.askGnomeSession = s.sessionBus && s.gnomeSessionManager;
    plan.askPowerManagement = s.sessionBus && s.powerManagement;
    plan.askKdePolicyAgent = s.sessionBus && s.kdePolicyAgent;
    // Players ask org.freedesktop.ScreenSaver first; where nobody serves it, their inhibitions
    // would go nowhere. Where a locker or a desktop serves it, it is theirs.
    plan.serveScreenSaver = s.sessionBus && !s.screenSaverElsewhere;
    plan.askLogind = s.logind;
    // GNOME's proxy of the name forwards to the session manager, KWin's lock screen to KDE's
    // power daemon: one of those answers for it.
    plan.screenSaverUnseen = s.sessionBus && s.screenSaverElsewhere && !s.gnomeSessionManager &&
                             !s.kdePolicyAgent && !s.powerManagement;
    return plan;
}

LockPlan PlanLockWatch(const SessionServices& s) {
    LockPlan plan;
    plan.freedesktopScreenSaver = s.sessionBus && s.screenSaverElsewhere;
    plan.gnomeScreenSaver = s.sessionBus && s.gnomeScreenSaver;
    plan.mateScreenSaver = s.sessionBus && s.mateScreenSaver;
    plan.cinnamonScreenSaver = s.sessionBus && s.cinnamonScreenSaver;
    plan.logindSession = s.logind && s.logindSession;
    plan.xscreensaver = s.xscreensaver;
    return plan;
}

}  // namespace zerpo::idle
