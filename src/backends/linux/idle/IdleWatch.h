// The watcher's decisions, apart from any session: when the session goes idle it starts the show,
// unless one runs already or an inhibitor holds; it then waits for the show to end and watches
// again. While an inhibitor holds an idle session it looks again now and then, so that a session
// left idle after a video ends still gets its show.
#pragma once

namespace zerpo::idle {

enum class WatchAction {
    None,
    StartShow,     // start the show now
    RecheckLater,  // an inhibitor holds: call Recheck after a while
};

class IdleWatch {
public:
    enum class State {
        Watching,        // waiting for the session to go idle
        IdleInhibited,   // idle, but an inhibitor holds
        ShowRunning,     // our show runs
    };

    // The session has been idle for the time; `inhibited`: whether an inhibitor holds now.
    WatchAction Idle(bool inhibited);
    // Input came: the session is no longer idle.
    void Active();
    // The show we started has ended, however it ended.
    void ShowEnded();
    // The time asked for by RecheckLater has passed; `inhibited` as for Idle.
    WatchAction Recheck(bool inhibited);
    // The show could not be started: watch for the next idle time.
    void StartFailed();

    State state() const { return state_; }

private:
    WatchAction IdleNow(bool inhibited);

    State state_ = State::Watching;
};

}  // namespace zerpo::idle
