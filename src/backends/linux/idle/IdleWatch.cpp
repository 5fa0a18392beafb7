// The watcher's state machine.
#include "IdleWatch.h"

namespace zerpo::idle {

WatchAction IdleWatch::IdleNow(bool inhibited) {
    if (inhibited) {
        state_ = State::IdleInhibited;
        return WatchAction::RecheckLater;
    }
    state_ = State::ShowRunning;
    return WatchAction::StartShow;
}

WatchAction IdleWatch::Idle(bool inhibited) {
    switch (state_) {
    case State::Watching: return IdleNow(inhibited);
    // Already waiting for the inhibitor: its timer runs.
    case State::IdleInhibited: return WatchAction::None;
    // Never a second show; a source may call the session idle again while the show runs (the X
    // server's saver turning on once more).
    case State::ShowRunning: return WatchAction::None;
    }
    return WatchAction::None;
}

void IdleWatch::Active() {
    // The show runs on until it ends by itself (a key ends it); only the inhibitor's wait stops.
    if (state_ == State::IdleInhibited) state_ = State::Watching;
}

void IdleWatch::ShowEnded() {
    // The sources call a session idle once per idle time: the next show needs input and a new idle
    // time, so a show that fails at once cannot be started again and again.
    if (state_ == State::ShowRunning) state_ = State::Watching;
}

WatchAction IdleWatch::Recheck(bool inhibited) {
    // A timer left over from an idle time that input has since ended.
    if (state_ != State::IdleInhibited) return WatchAction::None;
    return IdleNow(inhibited);
}

void IdleWatch::StartFailed() {
    if (state_ == State::ShowRunning) state_ = State::Watching;
}

}  // namespace zerpo::idle
