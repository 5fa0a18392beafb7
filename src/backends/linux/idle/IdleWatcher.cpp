// The watcher: finds the session's idle signal, then feeds its events to the state machine and
// carries out what it decides. $ZERPO_IDLE_LOG names a file that gets one line per event, for
// the tests (the watcher is otherwise quiet).
#include "IdleWatcher.h"

#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "IdleInhibitions.h"
#include "IdleSourceChoice.h"
#include "IdleWatch.h"
#include "MutterIdleSource.h"
#include "SessionBus.h"
#include "SessionEnd.h"
#include "SessionKey.h"
#include "SessionLock.h"
#include "ShowEnding.h"
#include "ShowFailure.h"
#include "WatcherLock.h"
#include "WaylandIdleSource.h"
#include "X11IdleSource.h"

extern char** environ;

namespace zerpo::idle {
namespace {

// How often an inhibited idle session is asked again: often enough that the show follows soon
// after the inhibitor ends, seldom enough to cost nothing.
constexpr std::uint64_t kLongestRecheckMs = 60 * 1000;

// How long the show has to end on SIGTERM before it is killed: the watcher's end is never held
// up for more than 2 s by a show that hangs.
constexpr int kShowGraceMs = 1500;

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

class Watcher : public IdleListener {
public:
    Watcher(const WatcherOptions& options, GMainLoop* loop) : options_(options), loop_(loop) {
        if (const char* path = std::getenv("ZERPO_IDLE_LOG"); path != nullptr && *path != '\0') {
            log_ = std::fopen(path, "ae");
        }
    }
    ~Watcher() override {
        if (recheck_ != 0) g_source_remove(recheck_);
        if (childWatch_ != 0) g_source_remove(childWatch_);
        sessionEnd_.reset();
        lock_.reset();
        inhibitions_.reset();
        if (system_ != nullptr) g_object_unref(system_);
        if (bus_ != nullptr) g_object_unref(bus_);
        if (log_ != nullptr) std::fclose(log_);
    }

    void Log(const std::string& line) {
        if (log_ == nullptr) return;
        std::fprintf(log_, "%s\n", line.c_str());
        std::fflush(log_);
    }

    // Finds the idle signal in the order of ChooseIdleSource; false with a line when none answers.
    bool FindSource() {
        IdleOffers offers;
        auto wayland = WaylandIdleSource::Connect(offers);
        // XWayland sees only its own clients' input: a Wayland session is watched through its
        // compositor or not at all.
        const char* sessionType = std::getenv("XDG_SESSION_TYPE");
        const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
        if (wayland == nullptr && (Set(waylandDisplay) || (sessionType != nullptr && std::string(sessionType) == "wayland"))) {
            if (Set(waylandDisplay)) {
                std::fprintf(stderr, "%s: this is a Wayland session, but its compositor (%s) cannot be reached\n",
                             options_.program.c_str(), waylandDisplay);
            } else {
                std::fprintf(stderr, "%s: this is a Wayland session (XDG_SESSION_TYPE=wayland), but WAYLAND_DISPLAY "
                             "names no compositor to reach\n", options_.program.c_str());
            }
            return false;
        }
        bus_ = ConnectSessionBus();
        sessionEnd_ = std::make_unique<SessionEnd>(bus_, *this);
        std::unique_ptr<MutterIdleSource> mutter;
        std::unique_ptr<X11IdleSource> x11;
        if (!offers.extIdleNotifier && !offers.kdeIdle) {
            mutter = MutterIdleSource::Connect(bus_);
            offers.mutterMonitor = mutter != nullptr;
            if (!offers.mutterMonitor && !offers.waylandSession) {
                x11 = X11IdleSource::Connect();
                offers.x11Saver = x11 != nullptr;
            }
        }
        kind_ = ChooseIdleSource(offers);
        switch (kind_) {
        case IdleSourceKind::ExtIdleNotifier:
        case IdleSourceKind::KdeIdle:
            wayland->Use(kind_);
            source_ = std::move(wayland);
            break;
        case IdleSourceKind::MutterMonitor: source_ = std::move(mutter); break;
        case IdleSourceKind::X11Saver: source_ = std::move(x11); break;
        case IdleSourceKind::None:
            std::fprintf(stderr,
                         "%s: cannot tell when this session is idle: %s\n", options_.program.c_str(),
                         offers.waylandSession
                             ? "the Wayland compositor offers no idle protocol and no GNOME idle monitor answers"
                             : "no Wayland compositor, GNOME idle monitor or X display with an idle time answers");
            return false;
        }
        Log("source " + std::string(IdleSourceName(kind_)));
        return true;
    }

    bool Start() {
        StartGuards();
        std::string error;
        if (source_->Start(options_.idleMs, *this, error)) return true;
        std::fprintf(stderr, "%s: %s\n", options_.program.c_str(), error.c_str());
        return false;
    }

    void SessionIdle() override {
        Log("idle");
        // Asked only when a show could start: a running show stays, whatever holds now.
        Do(watch_.Idle(watch_.state() == IdleWatch::State::Watching && Inhibited()));
    }
    void SessionActive() override {
        Log("active");
        watch_.Active();
        if (recheck_ != 0 && watch_.state() != IdleWatch::State::IdleInhibited) {
            g_source_remove(recheck_);
            recheck_ = 0;
        }
    }
    void SessionGone() override {
        Log("session gone");
        g_main_loop_quit(loop_);
    }

    // Ends our show with the watcher: it is ours, and a show left behind would outlive a logout.
    void EndShow() {
        if (child_ <= 0) return;
        // Reaped here, not by GLib: the watch would race our waitpid.
        if (childWatch_ != 0) g_source_remove(childWatch_);
        childWatch_ = 0;
        EndShowProcess(child_, kShowGraceMs);
        child_ = 0;
    }

private:
    // What keeps the show away: applications' inhibitions and the session's lock.
    void StartGuards() {
        system_ = ConnectSystemBus();
        inhibitions_ = std::make_unique<IdleInhibitions>(bus_, system_);
        lock_ = std::make_unique<SessionLock>(bus_, system_, [this](const std::string& by) { SessionLocked(by); });
    }

    bool Inhibited() {
        std::string why;
        if (lock_->Locked(why)) {
            Log("locked " + why);
            return true;
        }
        const bool inhibited = inhibitions_->Held(why);
        if (inhibited) Log("inhibited " + why);
        else if (!why.empty()) Log(why);
        return inhibited;
    }

    // The locker takes the screen: our show ends at once, so that none waits behind the lock.
    void SessionLocked(const std::string& by) {
        Log("lock " + by);
        if (child_ > 0) kill(child_, SIGTERM);
    }

    void Do(WatchAction action) {
        switch (action) {
        case WatchAction::None: break;
        case WatchAction::StartShow: StartShow(); break;
        case WatchAction::RecheckLater: {
            if (recheck_ != 0) break;
            const auto ms = static_cast<guint>(std::min(options_.idleMs, kLongestRecheckMs));
            recheck_ = g_timeout_add(ms, OnRecheck, this);
            break;
        }
        }
    }

    static gboolean OnRecheck(gpointer data) {
        auto* self = static_cast<Watcher*>(data);
        self->recheck_ = 0;
        self->Do(self->watch_.Recheck(self->Inhibited()));
        return G_SOURCE_REMOVE;
    }

    void StartShow() {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(options_.executable.c_str()));
        for (const std::string& arg : options_.showArgs) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, options_.executable.c_str(), nullptr, nullptr, argv.data(), environ);
        if (failed != 0) {
            std::fprintf(stderr, "%s: cannot start the show (%s): %s\n", options_.program.c_str(),
                         options_.executable.c_str(), g_strerror(failed));
            watch_.StartFailed();
            return;
        }
        child_ = pid;
        Log("show started " + std::to_string(pid));
        childWatch_ = g_child_watch_add(pid, OnShowEnded, this);
    }

    static void OnShowEnded(GPid pid, gint status, gpointer data) {
        auto* self = static_cast<Watcher*>(data);
        g_spawn_close_pid(pid);
        self->childWatch_ = 0;
        self->child_ = 0;
        self->Log("show ended " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
        if (const std::string failure = ShowFailureText(status); !failure.empty()) {
            std::fprintf(stderr, "%s: %s\n", self->options_.program.c_str(), failure.c_str());
        }
        self->watch_.ShowEnded();
    }

    const WatcherOptions& options_;
    GMainLoop* loop_;
    std::FILE* log_ = nullptr;
    GDBusConnection* bus_ = nullptr;
    GDBusConnection* system_ = nullptr;
    std::unique_ptr<IdleInhibitions> inhibitions_;
    std::unique_ptr<SessionLock> lock_;
    IdleSourceKind kind_ = IdleSourceKind::None;
    std::unique_ptr<IdleSource> source_;
    std::unique_ptr<SessionEnd> sessionEnd_;
    IdleWatch watch_;
    guint recheck_ = 0;
    guint childWatch_ = 0;
    pid_t child_ = 0;
};

// Whether the descriptor has become readable: termination was asked for.
bool Readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return fd >= 0 && poll(&entry, 1, 0) > 0;
}

gboolean OnTermination(gint, GIOCondition, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int RunWatcher(const WatcherOptions& options) {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    int status = 0;
    {
        const std::string session = SessionKey({std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"),
                                                std::getenv("DISPLAY"), std::getenv("DBUS_SESSION_BUS_ADDRESS")});
        WatcherLock lock;
        std::string why;
        if (!session.empty()) {
            switch (lock.Take(WatcherLockName(getuid(), session), why)) {
            case WatcherLock::Result::Held: break;
            case WatcherLock::Result::AlreadyTaken:
                std::fprintf(stderr, "%s: a watcher already runs in this session (%s): this one ends\n",
                             options.program.c_str(), session.c_str());
                g_main_loop_unref(loop);
                return 0;
            case WatcherLock::Result::Failed:
                std::fprintf(stderr, "%s: cannot tell whether a watcher already runs in this session: %s\n",
                             options.program.c_str(), why.c_str());
                g_main_loop_unref(loop);
                return 1;
            }
        }
        Watcher watcher(options, loop);
        if (watcher.FindSource() && watcher.Start()) {
            const int fd = options.terminationFd;
            const guint signals = fd >= 0 ? g_unix_fd_add(fd, G_IO_IN, OnTermination, loop) : 0;
            if (!Readable(fd)) g_main_loop_run(loop);
            const bool terminated = Readable(fd);
            if (signals != 0 && !terminated) g_source_remove(signals);
            watcher.Log(terminated ? "signal" : "end");
            watcher.EndShow();
        } else {
            status = 1;
        }
    }
    g_main_loop_unref(loop);
    return status;
}

}  // namespace zerpo::idle

extern "C" __attribute__((visibility("default"))) int ZERPO_IDLE_WATCHER_ENTRY(const zerpo::idle::WatcherOptions& options) {
    return zerpo::idle::RunWatcher(options);
}
