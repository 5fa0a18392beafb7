// The dialogs' module (zerpo-dialogs.so): the settings dialog and the boxes with GTK 3, loaded by
// the program when it first shows one. Windows are placed by us, not by GTK: the settings dialog
// by the program's desktop-centre rule on its outer size, the boxes on the primary screen's
// centre, which needs the window manager's frame extents before the window is mapped
// (_NET_REQUEST_FRAME_EXTENTS).
#include "DialogToolkit.h"
#include "TextFallback.h"
#include "WindowManager.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace zerpo {
namespace {

// The stand-in for the dialog's font, a Japanese proportional Gothic, at the same pixel height;
// without it, any sans-serif font (the texts are then English, see TextFallback.h).
// GTK's theme would make a 25-pixel button taller than that, so its minimum size goes. The
// default button gets the darker frame that marks it as the one Enter presses.
constexpr const char* kCss =
    "* { font-family: IPAPGothic, sans-serif; font-size: 12px; }\n"
    "button { min-height: 0; min-width: 0; padding: 0 6px; }\n"
    "button.default { border-color: #1a5fb4; box-shadow: inset 0 0 0 1px #1a5fb4; }\n";

struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

bool ReadFrameExtents(Display* display, Window window, Atom property, Extents& extents) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format,
                                          &count, &after, &data);
    const bool ok = status == Success && type == XA_CARDINAL && format == 32 && count == 4;
    if (ok) {
        const auto* v = reinterpret_cast<const long*>(data);
        extents = Extents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                          static_cast<int>(v[3])};
    }
    if (data != nullptr) XFree(data);
    return ok;
}

// The frame the window manager will put around a window that is realized but not yet mapped.
Extents FrameExtentsOf(GtkWidget* window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    const Window xid = GDK_WINDOW_XID(gdkWindow);
    Extents extents;
    if (!x11::WindowManagerRunning(display)) return extents;
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = xid;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    // A window manager that does not answer within half a second is taken to draw no frame.
    for (int i = 0; i < 50; ++i) {
        XSync(display, False);
        if (ReadFrameExtents(display, xid, property, extents)) break;
        g_usleep(10000);
    }
    return extents;
}

GdkRectangle PrimaryScreen(GtkWidget* window) {
    GdkDisplay* display = gtk_widget_get_display(window);
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, 0, 0};
    if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &area);
    return area;
}

// Where a window's frame goes: by the program's rule on the desktop's size (the settings dialog),
// or, without one, centred on the primary screen (the boxes).
using DesktopPlace = std::function<TPoint(std::int32_t, std::int32_t, std::int32_t, std::int32_t)>;

TPoint CentredPlace(GtkWidget* window, const DesktopPlace& desktop, const Extents& frame) {
    GtkRequisition size{};
    gtk_widget_get_preferred_size(window, nullptr, &size);
    // GTK places and measures in its own units, the scale factor's worth of the X server's pixels
    // each; the frame's extents and the screen's size come from X.
    const int scale = std::max(gtk_widget_get_scale_factor(window), 1);
    const auto units = [scale](int pixels) { return (pixels + scale - 1) / scale; };
    const int outerWidth = size.width + units(frame.left) + units(frame.right);
    const int outerHeight = size.height + units(frame.top) + units(frame.bottom);
    if (desktop) {
        Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(window));
        const Screen* screen = DefaultScreenOfDisplay(display);
        return desktop(WidthOfScreen(screen) / scale, HeightOfScreen(screen) / scale, outerWidth, outerHeight);
    }
    const GdkRectangle area = PrimaryScreen(window);
    return TPoint{area.x + std::max(0, (area.width - outerWidth) / 2),
                  area.y + std::max(0, (area.height - outerHeight) / 2)};
}

// A window whose frame would be wider than the primary screen narrows `label` by the difference
// and lets its text wrap: a line too long for the room goes on in the next, while the text's own
// line breaks stay.
void FitToScreen(GtkWidget* window, GtkLabel* label, const Extents& frame) {
    const GdkRectangle area = PrimaryScreen(window);
    GtkRequisition size{};
    gtk_widget_get_preferred_size(window, nullptr, &size);
    const int scale = std::max(gtk_widget_get_scale_factor(window), 1);
    const int excess = size.width + (frame.left + frame.right + scale - 1) / scale - area.width;
    if (area.width <= 0 || excess <= 0) return;
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(GTK_WIDGET(label), &minimum, &natural);
    const int room = natural - excess;
    gtk_label_set_line_wrap(label, TRUE);
    gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);  // Latin words too long break anywhere
    // A wrapping label is as wide as its width in characters, which also sets the width its height
    // is measured at: the most characters whose width fits the room.
    const auto widthAt = [label](int chars) {
        gtk_label_set_width_chars(label, chars);
        gtk_label_set_max_width_chars(label, chars);
        int min = 0, nat = 0;
        gtk_widget_get_preferred_width(GTK_WIDGET(label), &min, &nat);
        return nat;
    };
    int fits = 1;
    for (int low = 2, high = std::max(room, 1); low <= high;) {
        const int chars = low + (high - low) / 2;
        if (widthAt(chars) <= room) {
            fits = chars;
            low = chars + 1;
        } else {
            high = chars - 1;
        }
    }
    widthAt(fits);
}

// Realizes the window, moves its frame to its place (see CentredPlace) and shows it. `functions`:
// what the window manager offers on the frame (its buttons and menu). `wrap`, when given, is the
// label that narrows to keep the window within the primary screen.
void PlaceAndShow(GtkWidget* window, const DesktopPlace& desktop, GdkWMFunction functions,
                  GtkLabel* wrap = nullptr) {
    gtk_widget_show_all(gtk_bin_get_child(GTK_BIN(window)));
    gtk_widget_realize(window);
    gdk_window_set_functions(gtk_widget_get_window(window), functions);
    Extents frame = FrameExtentsOf(window);
    if (wrap != nullptr) FitToScreen(window, wrap, frame);
    TPoint place = CentredPlace(window, desktop, frame);
    // With north-west gravity the position is that of the frame's top-left corner.
    gtk_window_move(GTK_WINDOW(window), place.X, place.Y);
    bool mapped = false;
    const gulong handler = g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer flag) -> gboolean {
                                                *static_cast<bool*>(flag) = true;
                                                return FALSE;
                                            }),
                                            &mapped);
    gtk_widget_show(window);
    // The frame the window manager draws can differ from the one it announced (a resize handle it
    // leaves off a window that cannot be resized): once mapped, place again by the real one.
    const gint64 deadline = g_get_monotonic_time() + G_USEC_PER_SEC;
    while (!mapped && g_get_monotonic_time() < deadline) {
        if (!gtk_main_iteration_do(FALSE)) g_usleep(5000);
    }
    g_signal_handler_disconnect(window, handler);
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    Extents drawn;
    if (mapped && ReadFrameExtents(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow),
                                   XInternAtom(GDK_WINDOW_XDISPLAY(gdkWindow), "_NET_FRAME_EXTENTS", False), drawn)) {
        const TPoint again = CentredPlace(window, desktop, drawn);
        if (again.X != place.X || again.Y != place.Y) gtk_window_move(GTK_WINDOW(window), again.X, again.Y);
    }
}

// A dialog's own run of GTK's loop. Ending it quits only that run, never an outer one (a box
// shown over the settings dialog), and is safe before the run has begun.
struct DialogLoop {
    bool done = false;
    guint outer = gtk_main_level();

    void Run() {
        while (!done) gtk_main();
    }
    void End() {
        if (done) return;
        done = true;
        if (gtk_main_level() > outer) gtk_main_quit();
    }
};

void FlushGtk() {
    while (gtk_events_pending()) gtk_main_iteration();
}

gboolean QuitOnSignal(gpointer data) noexcept {
    auto* close = static_cast<std::function<void()>*>(data);
    (*close)();
    return G_SOURCE_CONTINUE;
}

// Ends `loop` once the termination descriptor is readable (at once if it already is); the watch
// goes with the object.
class TerminationWatch {
public:
    TerminationWatch(int fd, std::function<void()> end) : end_(std::move(end)) {
        if (fd >= 0) source_ = g_unix_fd_add(fd, G_IO_IN, &TerminationWatch::OnReadable, this);
    }
    ~TerminationWatch() {
        if (source_ != 0) g_source_remove(source_);
    }
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

private:
    static gboolean OnReadable(gint, GIOCondition, gpointer data) {
        auto* watch = static_cast<TerminationWatch*>(data);
        watch->source_ = 0;  // the pipe stays readable: once is all it takes
        watch->end_();
        return G_SOURCE_REMOVE;
    }
    std::function<void()> end_;
    guint source_ = 0;
};

class GtkDialogs final : public DialogToolkit {
public:
    void SetProgramName(const std::string& name) override;
    void SetSkipTaskbar(bool skip) override { skipTaskbar_ = skip; }
    void SetTerminationFd(int fd) override { terminationFd_ = fd; }
    bool MessageBox(const std::string& caption, const std::string& text, bool stopIcon) override;
    bool RunSettings(const SettingsDialogRequest& request) override;

private:
    // GTK starts at the first dialog; false when there is no display.
    bool Start();

    std::string programName_;
    bool skipTaskbar_ = false;
    int terminationFd_ = -1;
    int started_ = 0;  // 0 not tried, 1 running, -1 no display
};

}  // namespace

void GtkDialogs::SetProgramName(const std::string& name) {
    programName_ = name;
    if (started_ == 1) gdk_set_program_class(name.c_str());
}

bool GtkDialogs::Start() {
    if (started_ != 0) return started_ == 1;
    gdk_set_allowed_backends("x11");
    if (!programName_.empty()) {
        g_set_prgname(programName_.c_str());
        g_set_application_name(programName_.c_str());
        gdk_set_program_class(programName_.c_str());
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        started_ = -1;
        return false;
    }
    started_ = 1;
    if (!programName_.empty()) gdk_set_program_class(programName_.c_str());  // GTK's start reset it
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    return true;
}

bool GtkDialogs::MessageBox(const std::string& shownCaption, const std::string& shownText, bool stopIcon) {
    if (!Start()) {
        std::fprintf(stderr, "%s: %s\n", shownCaption.c_str(), shownText.c_str());
        return false;
    }
    std::string caption = shownCaption, text = shownText;
    MakeReadable({&caption, &text});
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), caption.c_str());
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);  // above a running show
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), skipTaskbar_);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(window), skipTaskbar_);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 16);
    gtk_container_set_border_width(GTK_CONTAINER(column), 16);
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    if (stopIcon) {
        GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DND);
        gtk_widget_set_valign(icon, GTK_ALIGN_START);
        gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
    }
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_line_wrap(GTK_LABEL(label), FALSE);
    gtk_widget_set_valign(label, GTK_ALIGN_CENTER);
    gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(column), row, TRUE, TRUE, 0);
    GtkWidget* ok = gtk_button_new_with_label("OK");
    gtk_widget_set_size_request(ok, 75, 23);
    gtk_widget_set_halign(ok, GTK_ALIGN_CENTER);
    gtk_box_pack_start(GTK_BOX(column), ok, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), column);

    gtk_widget_set_can_default(ok, TRUE);
    gtk_window_set_default(GTK_WINDOW(window), ok);
    gtk_window_set_focus(GTK_WINDOW(window), ok);
    gtk_window_set_focus_visible(GTK_WINDOW(window), TRUE);

    // OK, Enter (the focused default button), Escape and a close request all end the box.
    DialogLoop loop;
    g_signal_connect(ok, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) { static_cast<DialogLoop*>(data)->End(); }),
                     &loop);
    g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         static_cast<DialogLoop*>(data)->End();
                         return TRUE;
                     }),
                     &loop);
    g_signal_connect(window, "key-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer data) -> gboolean {
                         if (key->keyval != GDK_KEY_Escape) return FALSE;
                         static_cast<DialogLoop*>(data)->End();
                         return TRUE;
                     }),
                     &loop);
    const TerminationWatch termination(terminationFd_, [&loop] { loop.End(); });
    PlaceAndShow(window, nullptr, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE), GTK_LABEL(label));
    gtk_window_present(GTK_WINDOW(window));
    loop.Run();
    gtk_widget_destroy(window);
    FlushGtk();
    return true;
}

bool GtkDialogs::RunSettings(const SettingsDialogRequest& request) {
    if (!Start()) return false;
    std::string caption = request.caption, labelText = request.label.text, buttonText = request.button.text;
    MakeReadable({&caption, &labelText, &buttonText});
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), caption.c_str());
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);

    GtkWidget* client = gtk_fixed_new();
    gtk_widget_set_size_request(client, request.clientWidth, request.clientHeight);
    GtkWidget* label = gtk_label_new(labelText.c_str());
    // The label is centred vertically on its box, as its layout asks.
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(label, &minimum, &natural);
    gtk_fixed_put(GTK_FIXED(client), label, request.label.left,
                  request.label.top + (request.label.height - natural) / 2);
    GtkWidget* button = gtk_button_new_with_label(buttonText.c_str());
    gtk_widget_set_size_request(button, request.button.width, request.button.height);
    gtk_fixed_put(GTK_FIXED(client), button, request.button.left, request.button.top);
    gtk_container_add(GTK_CONTAINER(window), client);

    // The button has the focus and, having it, shows as the default.
    gtk_widget_set_can_default(button, TRUE);
    gtk_window_set_default(GTK_WINDOW(window), button);
    gtk_window_set_focus(GTK_WINDOW(window), button);
    gtk_window_set_focus_visible(GTK_WINDOW(window), TRUE);

    struct Context {
        const SettingsDialogRequest& request;
        DialogLoop loop;
        // Called from GTK's C frames: the program's actions are guarded and must not throw, and
        // noexcept makes sure that nothing unwinds through GTK if one ever does.
        void Close() noexcept {
            if (request.close()) loop.End();
        }
    } context{request, DialogLoop{}};
    g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) noexcept {
                         auto* c = static_cast<Context*>(data);
                         if (c->request.click()) c->loop.End();
                     }),
                     &context);
    // A close request closes it; the window stays as it is until the program ends.
    g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         static_cast<Context*>(data)->Close();
                         return TRUE;
                     }),
                     &context);
    // Logging off ends the program normally. The program's own handler takes SIGTERM and SIGINT
    // (see SetTerminationFd); a close the dialog would refuse does not keep it then.
    std::function<void()> onSignal = [&context] { context.Close(); };
    const guint hup = g_unix_signal_add(SIGHUP, QuitOnSignal, &onSignal);
    const TerminationWatch termination(terminationFd_, [&context] {
        context.request.close();
        context.loop.End();
    });

    PlaceAndShow(window, request.place,
                 static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
    gtk_window_present(GTK_WINDOW(window));
    context.loop.Run();
    g_source_remove(hup);
    FlushGtk();
    return true;
}

}  // namespace zerpo

// Made once, at the first dialog, and kept: GTK cannot be unloaded.
extern "C" __attribute__((visibility("default"))) zerpo::DialogToolkit* ZERPO_DIALOG_TOOLKIT_FACTORY() {
    static zerpo::GtkDialogs dialogs;
    return &dialogs;
}
