// The watcher's decisions: which idle signal it takes, and the show's life through idle times,
// input, inhibitors and the show's end. Sequences of events, each with the action expected.
#include <gtest/gtest.h>

#include "IdleSourceChoice.h"
#include "IdleWatch.h"

namespace zerpo::idle {
namespace {

// The order of preference is ext, KDE, Mutter, then X11. The X11 saver counts only outside a
// Wayland session: the same x11 offer gives X11Saver in one row and None in the row with the
// Wayland flag set.
TEST(IdleSourceChoiceTest, TakesTheFirstOfferedAndNeverXWaylandsSaver) {
    using K = IdleSourceKind;
    const struct {
        // Five bools by position, so their order must stay that of the fields in IdleOffers.
        IdleOffers offers;  // wayland session, ext, kde, mutter, x11
        K kind;
    } cases[] = {
        {{true, true, true, true, false}, K::ExtIdleNotifier},  // KWin
        {{true, false, true, false, true}, K::KdeIdle},         // sway 1.7 with XWayland
        {{true, false, false, true, true}, K::MutterMonitor},   // GNOME on Wayland
        {{false, false, false, true, true}, K::MutterMonitor},  // GNOME on Xorg
        {{false, false, false, false, true}, K::X11Saver},      // any other X11 desktop
        {{true, false, false, false, true}, K::None},           // weston: XWayland sees too little
        {{false, false, false, false, false}, K::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseIdleSource(c.offers), c.kind) << IdleSourceName(c.kind);
}

// The two Inhibited events are the same calls as Idle and Recheck, with true passed for an
// inhibitor that holds.
enum class Event { Idle, IdleInhibited, Active, ShowEnded, Recheck, RecheckInhibited, StartFailed };
using A = WatchAction;
using S = IdleWatch::State;

struct Step {
    Event event;
    A action;  // what Idle and Recheck return; None for the others
    S state;   // the state after it
};

// Plays the steps in order on one fresh IdleWatch, so each step starts from the state the previous
// one left. The checks do not stop the run: after one wrong step the later ones may fail merely as
// a consequence, so read the first failure first. Steps are counted from 0.
void Replay(const char* name, std::initializer_list<Step> steps) {
    IdleWatch watch;
    int i = 0;
    for (const Step& step : steps) {
        // Active, ShowEnded and StartFailed yield no action here, so None stands for them and must
        // be what their steps expect.
        A action = A::None;
        switch (step.event) {
        case Event::Idle: action = watch.Idle(false); break;
        case Event::IdleInhibited: action = watch.Idle(true); break;
        case Event::Active: watch.Active(); break;
        case Event::ShowEnded: watch.ShowEnded(); break;
        case Event::Recheck: action = watch.Recheck(false); break;
        case Event::RecheckInhibited: action = watch.Recheck(true); break;
        case Event::StartFailed: watch.StartFailed(); break;
        }
        EXPECT_EQ(action, step.action) << name << ", step " << i;
        EXPECT_EQ(watch.state(), step.state) << name << ", step " << i;
        ++i;
    }
}

// The state is ShowRunning as soon as StartShow is returned, before the caller has started
// anything. Only ShowEnded or StartFailed leads back to Watching; a caller that reports neither
// would get no further show.
TEST(IdleWatchTest, StartsOneShowPerIdleTime) {
    Replay("a key ends the show, the next idle time starts it again",
        {{Event::Idle, A::StartShow, S::ShowRunning},
         {Event::Active, A::None, S::ShowRunning},
         {Event::ShowEnded, A::None, S::Watching},
         {Event::Idle, A::StartShow, S::ShowRunning}});
    // Here Active arrives when the watch is already back in Watching and must change nothing, so
    // the two reports may come in either order.
    Replay("the show's end may come before the input is reported",
        {{Event::Idle, A::StartShow, S::ShowRunning},
         {Event::ShowEnded, A::None, S::Watching},
         {Event::Active, A::None, S::Watching},
         {Event::Idle, A::StartShow, S::ShowRunning}});
    // While the show runs, an inhibited Idle returns None rather than RecheckLater: there is
    // nothing to postpone.
    Replay("idle again while the show runs: never a second show",
        {{Event::Idle, A::StartShow, S::ShowRunning},
         {Event::Active, A::None, S::ShowRunning},
         {Event::Idle, A::None, S::ShowRunning},
         {Event::IdleInhibited, A::None, S::ShowRunning},
         {Event::ShowEnded, A::None, S::Watching}});
    // Without StartFailed the watch would stay in ShowRunning and answer the second Idle with
    // None.
    Replay("a show that could not start waits for the next idle time",
        {{Event::Idle, A::StartShow, S::ShowRunning},
         {Event::StartFailed, A::None, S::Watching},
         {Event::Idle, A::StartShow, S::ShowRunning}});
}

// An inhibited idle time is held in the IdleInhibited state, and each RecheckLater asks the caller
// for another Recheck. Input ends that state, but a recheck already asked for may still arrive.
TEST(IdleWatchTest, NoShowWhileAnInhibitorHolds) {
    // A plain Idle does not start the show from IdleInhibited, although it reports no inhibitor;
    // only Recheck(false) does.
    Replay("released while the session stays idle: the show follows",
        {{Event::IdleInhibited, A::RecheckLater, S::IdleInhibited},
         {Event::RecheckInhibited, A::RecheckLater, S::IdleInhibited},
         {Event::Idle, A::None, S::IdleInhibited},
         {Event::Recheck, A::StartShow, S::ShowRunning}});
    // The caller need not cancel a pending recheck: outside IdleInhibited, Recheck returns None
    // and leaves the state alone. The last step shows the same with a show running.
    Replay("input first: the old wait is void and the next idle time asks again",
        {{Event::IdleInhibited, A::RecheckLater, S::IdleInhibited},
         {Event::Active, A::None, S::Watching},
         {Event::Recheck, A::None, S::Watching},
         {Event::IdleInhibited, A::RecheckLater, S::IdleInhibited},
         {Event::Active, A::None, S::Watching},
         {Event::Idle, A::StartShow, S::ShowRunning},
         {Event::Recheck, A::None, S::ShowRunning}});
    Replay("a stale recheck while watching starts nothing",
        {{Event::Recheck, A::None, S::Watching},
         {Event::ShowEnded, A::None, S::Watching}});
}

}  // namespace
}  // namespace zerpo::idle
