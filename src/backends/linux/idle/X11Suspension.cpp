// XScreenSaverSuspend requests heard through RECORD, counted per client as the server counts them.
#include "X11Suspension.h"

#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/extensions/saverproto.h>
#include <X11/extensions/scrnsaver.h>
#include <glib-unix.h>
#include <glib.h>

#include <cstdint>
#include <cstring>

namespace zerpo::idle {

// Counts the XScreenSaverSuspend requests of each client and answers Held() from those counts, or
// from the saver's own state when there are none. Start creates the RECORD context on the caller's
// connection, enables it on a second one and hangs that one into the GLib main loop. Both the loop
// and Held() pass the replies to OnIntercepted, which keeps `holds`; nothing locks that map, so
// the two belong on one thread. The caller's display must outlive the object, since ~Record still
// frees the context through it.
struct X11Suspension::Record {
    Display* control = nullptr;  // the watcher's connection: the context lives there
    Display* data = nullptr;     // the recorded requests arrive here
    XRecordContext context = 0;
    guint fdSource = 0;
    std::map<XID, int> holds;  // client -> its suspensions

    ~Record() {
        // The source goes first, as its callback holds a pointer to this record and reads from
        // `data`.
        if (fdSource != 0) g_source_remove(fdSource);
        // Disabled first: the recording connection's reply runs on until then, and closing it
        // would wait for that reply forever.
        if (context != 0) {
            XRecordDisableContext(control, context);
            XRecordFreeContext(control, context);
            XSync(control, False);
        }
        if (data != nullptr) XCloseDisplay(data);
    }

    static void OnIntercepted(XPointer closure, XRecordInterceptData* intercepted) {
        auto* self = reinterpret_cast<Record*>(closure);
        // data_len counts four-byte units, hence the factor; a request too short to carry the flag
        // is passed over. The other categories, such as the start of the data, only need freeing
        // below.
        if (intercepted->category == XRecordFromClient && intercepted->data_len * 4 >= sz_xScreenSaverSuspendReq) {
            std::uint32_t suspend = 0;
            // The flag follows the four-byte request header.
            std::memcpy(&suspend, intercepted->data + 4, sizeof suspend);
            if (intercepted->client_swapped) suspend = __builtin_bswap32(suspend);
            int& count = self->holds[intercepted->id_base];
            // Suspensions nest: suspend, suspend, resume counts 1, 2, 1 and the client still
            // holds; one more resume gives 0. A resume without a suspension stays at 0.
            count = suspend != 0 ? count + 1 : (count > 0 ? count - 1 : 0);
            // Entries at zero are dropped, so that a non-empty map means a hold.
            if (count == 0) self->holds.erase(intercepted->id_base);
        } else if (intercepted->category == XRecordClientDied) {
            self->holds.erase(intercepted->id_base);
        }
        XRecordFreeData(intercepted);
    }

    static gboolean OnReadable(gint, GIOCondition condition, gpointer closure) {
        auto* self = static_cast<Record*>(closure);
        if ((condition & (G_IO_HUP | G_IO_ERR)) != 0) {
            // Returning G_SOURCE_REMOVE destroys the source, so the id is cleared to keep the
            // destructor from removing it again.
            self->fdSource = 0;
            return G_SOURCE_REMOVE;
        }
        XRecordProcessReplies(self->data);
        return G_SOURCE_CONTINUE;
    }
};

std::unique_ptr<X11Suspension> X11Suspension::Start(Display* display) {
    auto record = std::make_unique<Record>();
    record->control = display;
    int major = 0, minor = 0, opcode = 0, events = 0, errors = 0;
    if (XRecordQueryVersion(display, &major, &minor) &&
        XQueryExtension(display, ScreenSaverName, &opcode, &events, &errors)) {
        record->data = XOpenDisplay(DisplayString(display));
    }
    if (record->data != nullptr) {
        XRecordRange* range = XRecordAllocRange();
        range->ext_requests.ext_major = {static_cast<unsigned char>(opcode), static_cast<unsigned char>(opcode)};
        range->ext_requests.ext_minor = {X_ScreenSaverSuspend, X_ScreenSaverSuspend};
        range->client_died = True;
        XRecordClientSpec clients = XRecordAllClients;
        record->context = XRecordCreateContext(display, 0, &clients, 1, &range, 1);
        XFree(range);
        // The context has to exist on the server before the other connection names it; the two
        // connections have no order between them.
        XSync(display, False);
        // The asynchronous form returns at once, where the plain one would block until the context
        // is disabled. The closure stays valid when `record` is moved below: only the pointer
        // moves.
        if (record->context != 0 && XRecordEnableContextAsync(record->data, record->context,
                                                              Record::OnIntercepted,
                                                              reinterpret_cast<XPointer>(record.get()))) {
            record->fdSource = g_unix_fd_add(ConnectionNumber(record->data),
                                             static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                             Record::OnReadable, record.get());
        } else {
            // Destroying the record undoes whatever was set up and leaves Held() with the saver's
            // state alone.
            record.reset();
        }
    } else {
        record.reset();
    }
    return std::unique_ptr<X11Suspension>(new X11Suspension(display, std::move(record)));
}

X11Suspension::X11Suspension(Display* display, std::unique_ptr<Record> record)
    : display_(display), record_(std::move(record)) {}

X11Suspension::~X11Suspension() = default;

bool X11Suspension::Held() {
    if (record_ != nullptr) {
        // Takes in the requests the main loop has not dispatched yet, so the answer does not lag
        // behind it.
        XRecordProcessReplies(record_->data);
        if (!record_->holds.empty()) return true;
    }
    // A saver with a timeout that stays off past it: held by a client that suspended it earlier.
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(display_, &timeout, &interval, &blanking, &exposures);
    // With no timeout the saver never starts by itself, so its being off tells nothing.
    if (timeout <= 0) return false;
    XScreenSaverInfo info{};
    if (!XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info)) return false;
    // The timeout is in seconds, the idle time in milliseconds: for 600 the saver must still be
    // off at 601000. The extra second gives it time to start.
    return info.state == ScreenSaverOff && info.idle >= static_cast<unsigned long>(timeout) * 1000 + 1000;
}

}  // namespace zerpo::idle
