// The X server's IDLETIME counter: an alarm for idle >= the time, a negative-transition alarm for
// the input that ends it, both read on the connection's socket. Nothing here writes the server's
// screen saver settings, so a crash or a kill leaves nothing behind and a desktop daemon that sets
// `xset s 0 0` changes nothing for the watcher.
#include "X11IdleSource.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/sync.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "X11Suspension.h"

namespace zerpo::idle {
namespace {

// Xlib ends the process when the connection breaks inside one of its calls; the server gone is
// the session gone, which ends the watcher with status 0.
int OnConnectionLost(Display*) { std::_Exit(0); }

std::int64_t ValueOf(const XSyncValue& value) {
    return (static_cast<std::int64_t>(XSyncValueHigh32(value)) << 32) |
           static_cast<std::int64_t>(XSyncValueLow32(value));
}

XSyncValue MakeValue(std::int64_t value) {
    XSyncValue out;
    XSyncIntsToValue(&out, static_cast<unsigned int>(value & 0xffffffff), static_cast<int>(value >> 32));
    return out;
}

// How often a suspended idle session is looked at again: the show follows soon after the player
// lets go, at the cost of one round trip.
constexpr std::uint64_t kSuspendedRecheckMaxMs = 5000;

}  // namespace

struct X11IdleSource::Impl {
    Display* display = nullptr;
    int syncEventBase = 0;
    std::unique_ptr<X11Suspension> suspension;
    XSyncCounter idleCounter = None;
    XSyncAlarm idleAlarm = None;
    XSyncAlarm activeAlarm = None;
    std::uint64_t idleMs = 0;
    IdleListener* listener = nullptr;
    guint fdSource = 0;
    guint suspendedRecheck = 0;
    bool idleReported = false;  // SessionIdle told for this idle time

    // False once the server has closed the connection.
    bool ConnectionAlive() const {
        char byte = 0;
        const ssize_t n = recv(ConnectionNumber(display), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
    }

    XSyncAlarm MakeAlarm(XSyncTestType test, std::int64_t value) {
        XSyncAlarmAttributes attributes{};
        attributes.trigger.counter = idleCounter;
        attributes.trigger.value_type = XSyncAbsolute;
        attributes.trigger.wait_value = MakeValue(value);
        attributes.trigger.test_type = test;
        XSyncIntToValue(&attributes.delta, 0);
        attributes.events = True;
        return XSyncCreateAlarm(display,
                                XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta |
                                    XSyncCAEvents,
                                &attributes);
    }

    // X servers do not always arm an alarm again after it fired, although a transition alarm should
    // stay armed: changing its delta arms it anew.
    void Rearm(XSyncAlarm alarm) {
        XSyncAlarmAttributes attributes{};
        XSyncIntToValue(&attributes.delta, 0);
        XSyncChangeAlarm(display, alarm, XSyncCADelta, &attributes);
        XFlush(display);
    }

    std::int64_t IdleNowMs() {
        XSyncValue value;
        if (!XSyncQueryCounter(display, idleCounter, &value)) return 0;
        return ValueOf(value);
    }

    // The session has been idle for the time: told unless a client suspends the saver, in which
    // case it is looked at again until the suspension ends or input comes.
    void IdleReached() {
        if (idleReported) return;
        if (suspension != nullptr && suspension->Held()) {
            if (suspendedRecheck == 0) {
                const auto ms = static_cast<guint>(std::clamp<std::uint64_t>(idleMs, 500, kSuspendedRecheckMaxMs));
                suspendedRecheck = g_timeout_add(ms, OnSuspendedRecheck, this);
            }
            return;
        }
        idleReported = true;
        listener->SessionIdle();
    }

    void InputCame() {
        if (suspendedRecheck != 0) {
            g_source_remove(suspendedRecheck);
            suspendedRecheck = 0;
        }
        if (!idleReported) return;
        idleReported = false;
        listener->SessionActive();
    }

    static gboolean OnSuspendedRecheck(gpointer data) {
        auto* self = static_cast<Impl*>(data);
        self->suspendedRecheck = 0;
        // Input during the suspension ends this idle time through the active alarm.
        if (self->IdleNowMs() >= static_cast<std::int64_t>(self->idleMs)) self->IdleReached();
        return G_SOURCE_REMOVE;
    }

    void ReadEvents() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != syncEventBase + XSyncAlarmNotify) continue;
            const auto& notify = reinterpret_cast<const XSyncAlarmNotifyEvent&>(event);
            Rearm(notify.alarm);
            if (notify.alarm == idleAlarm) IdleReached();
            else if (notify.alarm == activeAlarm) InputCame();
        }
    }

    static gboolean OnReadable(gint, GIOCondition, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (!self->ConnectionAlive()) {
            self->fdSource = 0;
            self->listener->SessionGone();
            return G_SOURCE_REMOVE;
        }
        self->ReadEvents();
        return G_SOURCE_CONTINUE;
    }
};

std::unique_ptr<X11IdleSource> X11IdleSource::Connect() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    int errorBase = 0, major = 0, minor = 0;
    if (!XSyncQueryExtension(display, &impl->syncEventBase, &errorBase) || !XSyncInitialize(display, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    int count = 0;
    if (XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count)) {
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(counters[i].name, "IDLETIME") == 0) impl->idleCounter = counters[i].counter;
        }
        XSyncFreeSystemCounterList(counters);
    }
    if (impl->idleCounter == None) {
        XCloseDisplay(display);
        return nullptr;
    }
    int saverEvents = 0, saverErrors = 0;
    if (XScreenSaverQueryExtension(display, &saverEvents, &saverErrors)) {
        impl->suspension = X11Suspension::Start(display);
    }
    XSetIOErrorHandler(OnConnectionLost);
    return std::unique_ptr<X11IdleSource>(new X11IdleSource(std::move(impl)));
}

X11IdleSource::X11IdleSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11IdleSource::~X11IdleSource() {
    if (impl_->fdSource != 0) g_source_remove(impl_->fdSource);
    if (impl_->suspendedRecheck != 0) g_source_remove(impl_->suspendedRecheck);
    impl_->suspension.reset();
    // The alarms go with the connection.
    if (impl_->ConnectionAlive()) XCloseDisplay(impl_->display);
}

bool X11IdleSource::Start(std::uint64_t idleMs, IdleListener& listener, std::string&) {
    Impl& x = *impl_;
    x.listener = &listener;
    x.idleMs = idleMs;
    const auto threshold = static_cast<std::int64_t>(idleMs);
    x.idleAlarm = x.MakeAlarm(XSyncPositiveTransition, threshold);
    // Input resets the counter to 0: a fall below the time, and only after an idle time.
    x.activeAlarm = x.MakeAlarm(XSyncNegativeTransition, threshold - 1);
    XSync(x.display, False);
    x.fdSource = g_unix_fd_add(ConnectionNumber(x.display),
                               static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), Impl::OnReadable, &x);
    // Events the sync has already read lie in Xlib's queue, where the socket shows nothing.
    x.ReadEvents();
    // Already idle for the time when the watcher starts: a transition alarm would wait for the
    // next one.
    if (x.IdleNowMs() >= threshold) x.IdleReached();
    return true;
}

}  // namespace zerpo::idle
