// The root window's _SCREENSAVER_STATUS, read when asked and followed through PropertyNotify.
#include "XScreenSaverStatus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <glib-unix.h>
#include <glib.h>

#include <cstdlib>

namespace zerpo::idle {

// Watches a root window property on its own X connection and calls `onLock` when the first item
// turns into the LOCK atom. Connect selects the property's changes and hangs the connection into
// the GLib main loop, where OnReadable rereads the property through State; Present() and Locked()
// read it afresh at each call. `fdSource` doubles as the sign of a live connection: after a hangup
// it is 0, and Present(), Locked() and the destructor then leave the display alone.
struct XScreenSaverStatus::Impl {
    Display* display = nullptr;
    Atom status = None;
    Atom lock = None;
    std::function<void()> onLock;
    guint fdSource = 0;
    // What OnReadable saw last. Locked() leaves it as it is, so asking in between does not swallow
    // a call of `onLock`.
    bool wasLocked = false;

    // The property's first item; None when the property is missing. `present` says which.
    Atom State(bool& present) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        present = false;
        // Asks for a single 32-bit unit, the first item. A property of another type still gives
        // Success but no data, which is why type, format and count are checked below.
        if (XGetWindowProperty(display, DefaultRootWindow(display), status, 0, 1, False, XA_INTEGER, &type, &format,
                               &count, &after, &data) != Success) {
            return None;
        }
        Atom first = None;
        if (type == XA_INTEGER && format == 32 && count >= 1 && data != nullptr) {
            present = true;
            // Xlib hands out items of format 32 as C longs, eight bytes each on 64-bit Linux, so
            // reading them as 32-bit integers would be wrong.
            first = static_cast<Atom>(reinterpret_cast<long*>(data)[0]);
        }
        if (data != nullptr) XFree(data);
        return first;
    }

    static gboolean OnReadable(gint, GIOCondition condition, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if ((condition & (G_IO_HUP | G_IO_ERR)) != 0) {
            self->fdSource = 0;
            return G_SOURCE_REMOVE;
        }
        bool changed = false;
        // Empties Xlib's queue, as one wake-up can bring several events; however many changes
        // there were, the property is read once.
        while (XPending(self->display) > 0) {
            XEvent event;
            XNextEvent(self->display, &event);
            changed = changed || (event.type == PropertyNotify && event.xproperty.atom == self->status);
        }
        if (changed) {
            bool present = false;
            const bool locked = self->State(present) == self->lock;
            // Only the step from unlocked to locked calls out; a further change that still reads
            // LOCK does not. A missing property reads as None, which is no atom, and so counts as
            // unlocked.
            if (locked && !self->wasLocked && self->onLock) self->onLock();
            self->wasLocked = locked;
        }
        return G_SOURCE_CONTINUE;
    }
};

std::unique_ptr<XScreenSaverStatus> XScreenSaverStatus::Connect(std::function<void()> onLock) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    // False creates the atom if need be, so the comparison works even when the daemon starts
    // later.
    impl->status = XInternAtom(display, "_SCREENSAVER_STATUS", False);
    impl->lock = XInternAtom(display, "LOCK", False);
    impl->onLock = std::move(onLock);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    // Sends the event selection now; it could otherwise sit in Xlib's buffer while the loop
    // sleeps.
    XSync(display, False);
    impl->fdSource = g_unix_fd_add(ConnectionNumber(display), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                   Impl::OnReadable, impl.get());
    return std::unique_ptr<XScreenSaverStatus>(new XScreenSaverStatus(std::move(impl)));
}

XScreenSaverStatus::XScreenSaverStatus(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

XScreenSaverStatus::~XScreenSaverStatus() {
    if (impl_->fdSource != 0) {
        g_source_remove(impl_->fdSource);
        XCloseDisplay(impl_->display);
    }
}

bool XScreenSaverStatus::Present() {
    if (impl_->fdSource == 0) return false;
    bool present = false;
    impl_->State(present);
    return present;
}

bool XScreenSaverStatus::Locked() {
    if (impl_->fdSource == 0) return false;
    bool present = false;
    return impl_->State(present) == impl_->lock;
}

}  // namespace zerpo::idle
