// What keeps the show away in this session: which services the watcher asks whether an
// application inhibits idleness, which it follows for the session's lock, and whether it serves
// org.freedesktop.ScreenSaver itself, from what the session's buses and X display offer.
#pragma once

namespace zerpo::idle {

struct SessionServices {
    bool sessionBus = false;
    bool gnomeSessionManager = false;  // org.gnome.SessionManager (GNOME, Cinnamon, MATE, Budgie)
    bool screenSaverElsewhere = false; // another program owns org.freedesktop.ScreenSaver
    bool powerManagement = false;      // org.freedesktop.PowerManagement (KDE's and XFCE's power daemons)
    bool kdePolicyAgent = false;       // org.kde.Solid.PowerManagement.PolicyAgent (KDE's power daemon)
    bool gnomeScreenSaver = false;     // org.gnome.ScreenSaver
    bool mateScreenSaver = false;      // org.mate.ScreenSaver
    bool cinnamonScreenSaver = false;  // org.cinnamon.ScreenSaver
    bool logind = false;               // org.freedesktop.login1 on the system bus
    bool logindSession = false;        // ... and it knows the watcher's session
    bool xscreensaver = false;         // XScreenSaver's daemon on the X display
};

struct InhibitionPlan {
    bool askGnomeSession = false;     // IsInhibited(8)
    bool askPowerManagement = false;  // org.freedesktop.PowerManagement.Inhibit.HasInhibit
    // KDE's policy agent's HasInhibition: KWin's lock screen passes the inhibitions it takes on
    // org.freedesktop.ScreenSaver there, as screen inhibitions that HasInhibit does not count.
    bool askKdePolicyAgent = false;
    bool serveScreenSaver = false;    // org.freedesktop.ScreenSaver's Inhibit, served by the watcher
    bool askLogind = false;           // BlockInhibited containing "idle"
    // Another program takes org.freedesktop.ScreenSaver inhibitions and nothing the watcher can
    // ask reports them (KWin's lock screen without KDE's power daemon).
    bool screenSaverUnseen = false;
};

struct LockPlan {
    bool freedesktopScreenSaver = false;  // GetActive / ActiveChanged of the locker that owns it
    bool gnomeScreenSaver = false;
    bool mateScreenSaver = false;
    bool cinnamonScreenSaver = false;
    bool logindSession = false;  // LockedHint, and the Lock signal
    bool xscreensaver = false;   // its _SCREENSAVER_STATUS root property
};

InhibitionPlan PlanInhibitions(const SessionServices& services);
LockPlan PlanLockWatch(const SessionServices& services);

}  // namespace zerpo::idle
