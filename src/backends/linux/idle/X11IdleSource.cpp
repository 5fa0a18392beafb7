// The X server's saver: set its timeout, listen for its notify events on the connection's socket,
// and put the user's timeout back when the watcher ends.
#include "X11IdleSource.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>

namespace zerpo::idle {
namespace {

// Xlib ends the process when the connection breaks inside one of its calls; the server gone is
// the session gone, which ends the watcher with status 0.
int OnConnectionLost(Display*) { std::_Exit(0); }

}  // namespace

struct X11IdleSource::Impl {
    Display* display = nullptr;
    int eventBase = 0;
    IdleListener* listener = nullptr;
    guint fdSource = 0;
    bool changedTimeout = false;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;  // the server's settings before ours

    // False once the server has closed the connection.
    bool ConnectionAlive() const {
        char byte = 0;
        const ssize_t n = recv(ConnectionNumber(display), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
    }

    void ReadEvents() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != eventBase + ScreenSaverNotify) continue;
            const auto& notify = reinterpret_cast<const XScreenSaverNotifyEvent&>(event);
            if (notify.state == ScreenSaverOn) listener->SessionIdle();
            else if (notify.state == ScreenSaverOff) listener->SessionActive();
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
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &impl->eventBase, &errorBase)) {
        XCloseDisplay(display);
        return nullptr;
    }
    XSetIOErrorHandler(OnConnectionLost);
    return std::unique_ptr<X11IdleSource>(new X11IdleSource(std::move(impl)));
}

X11IdleSource::X11IdleSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11IdleSource::~X11IdleSource() {
    if (impl_->fdSource != 0) g_source_remove(impl_->fdSource);
    // The user's own timeout again, if the server still runs.
    if (impl_->changedTimeout && impl_->ConnectionAlive()) {
        XSetScreenSaver(impl_->display, impl_->timeout, impl_->interval, impl_->blanking, impl_->exposures);
        XSync(impl_->display, False);
    }
    if (impl_->ConnectionAlive()) XCloseDisplay(impl_->display);
}

bool X11IdleSource::Start(std::uint64_t idleMs, IdleListener& listener, std::string&) {
    Impl& x = *impl_;
    x.listener = &listener;
    XGetScreenSaver(x.display, &x.timeout, &x.interval, &x.blanking, &x.exposures);
    // Whole seconds, rounded up: the server counts no finer. The interval, blanking and exposures
    // stay the user's.
    const int seconds = static_cast<int>((idleMs + 999) / 1000);
    XSetScreenSaver(x.display, seconds, x.interval, x.blanking, x.exposures);
    x.changedTimeout = true;
    XScreenSaverSelectInput(x.display, DefaultRootWindow(x.display), ScreenSaverNotifyMask);
    XSync(x.display, False);
    x.fdSource = g_unix_fd_add(ConnectionNumber(x.display),
                               static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), Impl::OnReadable, &x);
    // Events the sync has already read lie in Xlib's queue, where the socket shows nothing.
    x.ReadEvents();
    return true;
}

void X11IdleSource::ShowStarting() {
    // The server's saver has turned on and may have blanked the screen: the show would run unseen
    // until the key that ends it. Reset, it turns off and counts the idle time again, so that the
    // display still sleeps after another idle time.
    XForceScreenSaver(impl_->display, ScreenSaverReset);
    XFlush(impl_->display);
}

}  // namespace zerpo::idle
