// Which services keep the show away in each kind of session: whom the watcher asks about
// inhibitions, whether it serves org.freedesktop.ScreenSaver itself, and which lockers it follows.
#include <gtest/gtest.h>

#include "GuardPlan.h"

namespace zerpo::idle {
namespace {

// Turns a list of member pointers into a session: each flag named is set to true, and a flag left
// out keeps its default from SessionServices. A table row thus names only what its desktop offers,
// and an empty list gives the bare defaults.
SessionServices Session(std::initializer_list<bool SessionServices::*> offered) {
    SessionServices s;
    for (auto member : offered) s.*member = true;
    return s;
}

using S = SessionServices;

// Taken together the rows fix these rules. The watcher serves the screen saver name just where
// there is a session bus and nobody else owns that name. An owner elsewhere with no session
// manager, power daemon or policy agent to ask is reported as unseen. Without a session bus only
// logind is asked, even when the other flags are set.
TEST(GuardPlanTest, AsksWhoTakesInhibitionsAndServesScreenSaverWhereNobodyDoes) {
    const struct {
        const char* desktop;
        SessionServices services;
        // Filled by position, and all six values are bools, so reordering the fields of
        // InhibitionPlan would still compile while each row tested something else. XFCE's {false,
        // true, false, true, false, false} reads: ask power management, serve the screen saver,
        // nothing more.
        InhibitionPlan plan;  // gnome session, power management, KDE policy agent, serve screen saver, logind,
                              // unseen
    } cases[] = {
        {"GNOME (its proxy serves the screen saver)",
         Session({&S::sessionBus, &S::gnomeSessionManager, &S::screenSaverElsewhere, &S::logind}),
         {true, false, false, false, true, false}},
        {"KDE Plasma (KWin's lock screen, KDE's power daemon)",
         Session({&S::sessionBus, &S::screenSaverElsewhere, &S::powerManagement, &S::kdePolicyAgent}),
         {false, true, true, false, false, false}},
        {"KWin's lock screen without a power daemon: its inhibitions cannot be seen",
         Session({&S::sessionBus, &S::screenSaverElsewhere}), {false, false, false, false, false, true}},
        {"XFCE (xfce4-power-manager, no locker on the name)", Session({&S::sessionBus, &S::powerManagement}),
         {false, true, false, true, false, false}},
        {"sway, LXQt, a bare window manager", Session({&S::sessionBus}), {false, false, false, true, false, false}},
        {"with logind", Session({&S::sessionBus, &S::logind}), {false, false, false, true, true, false}},
        {"no session bus: logind alone",
         Session({&S::logind, &S::gnomeSessionManager, &S::powerManagement, &S::kdePolicyAgent}),
         {false, false, false, false, true, false}},
        {"nothing", Session({}), {false, false, false, false, false, false}},
    };
    // Each field is compared on its own so that a failure names both the field and the desktop. A
    // field added to InhibitionPlan goes untested until it gets its own line here.
    for (const auto& c : cases) {
        const InhibitionPlan plan = PlanInhibitions(c.services);
        EXPECT_EQ(plan.askGnomeSession, c.plan.askGnomeSession) << c.desktop;
        EXPECT_EQ(plan.askPowerManagement, c.plan.askPowerManagement) << c.desktop;
        EXPECT_EQ(plan.askKdePolicyAgent, c.plan.askKdePolicyAgent) << c.desktop;
        EXPECT_EQ(plan.serveScreenSaver, c.plan.serveScreenSaver) << c.desktop;
        EXPECT_EQ(plan.askLogind, c.plan.askLogind) << c.desktop;
        EXPECT_EQ(plan.screenSaverUnseen, c.plan.screenSaverUnseen) << c.desktop;
    }
}

// Lockers are followed side by side, not by precedence: the GNOME row expects two at once. logind
// is followed without a session bus, but only when it also knows the watcher's session.
TEST(GuardPlanTest, FollowsEveryLockerThatTells) {
    const struct {
        const char* desktop;
        SessionServices services;
        // Positional like the inhibition plan above: the order of these bools must match the
        // fields of LockPlan.
        LockPlan plan;  // freedesktop, gnome, mate, cinnamon, logind session, xscreensaver
    } cases[] = {
        {"KDE Plasma: KWin's lock screen owns org.freedesktop.ScreenSaver",
         Session({&S::sessionBus, &S::screenSaverElsewhere}), {true, false, false, false, false, false}},
        {"the watcher's own service is no locker", Session({&S::sessionBus}), {false, false, false, false, false, false}},
        {"GNOME", Session({&S::sessionBus, &S::screenSaverElsewhere, &S::gnomeScreenSaver}),
         {true, true, false, false, false, false}},
        {"MATE", Session({&S::sessionBus, &S::mateScreenSaver}), {false, false, true, false, false, false}},
        {"Cinnamon", Session({&S::sessionBus, &S::cinnamonScreenSaver}), {false, false, false, true, false, false}},
        {"LXQt: XScreenSaver", Session({&S::sessionBus, &S::xscreensaver}), {false, false, false, false, false, true}},
        {"logind knows the session", Session({&S::logind, &S::logindSession}), {false, false, false, false, true, false}},
        {"logind without the watcher's session", Session({&S::logind}), {false, false, false, false, false, false}},
        {"lockers' names without a session bus to ask them",
         Session({&S::mateScreenSaver, &S::gnomeScreenSaver, &S::screenSaverElsewhere}),
         {false, false, false, false, false, false}},
    };
    // The desktop's text is streamed into each check, because a bare true or false mismatch would
    // not tell which row failed.
    for (const auto& c : cases) {
        const LockPlan plan = PlanLockWatch(c.services);
        EXPECT_EQ(plan.freedesktopScreenSaver, c.plan.freedesktopScreenSaver) << c.desktop;
        EXPECT_EQ(plan.gnomeScreenSaver, c.plan.gnomeScreenSaver) << c.desktop;
        EXPECT_EQ(plan.mateScreenSaver, c.plan.mateScreenSaver) << c.desktop;
        EXPECT_EQ(plan.cinnamonScreenSaver, c.plan.cinnamonScreenSaver) << c.desktop;
        EXPECT_EQ(plan.logindSession, c.plan.logindSession) << c.desktop;
        EXPECT_EQ(plan.xscreensaver, c.plan.xscreensaver) << c.desktop;
    }
}

}  // namespace
}  // namespace zerpo::idle
