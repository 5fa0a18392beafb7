// idlehelper: what keeps a session awake, for the watcher's tests. Each holds until SIGTERM and
// prints "ready" once it holds.
//   idlehelper x11-suspend      XScreenSaverSuspend on $DISPLAY, as video players call it
//   idlehelper x11-heartbeat    XResetScreenSaver on $DISPLAY every second, as mpv --vo=x11 does
//   idlehelper wayland-inhibit  a small window holding a zwp_idle_inhibitor_v1 on $WAYLAND_DISPLAY
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Keeps a desktop session from going idle in one of three ways, chosen by the first argument. Each
// mode connects to its display server, makes its request, waits until the server has handled it
// and only then calls Ready, so a test that reads the line can rely on the effect. Setup errors go
// through Fail and become exit status 1, while an unknown mode gives 2. The Wayland mode also
// needs the listeners below, which share one Wayland struct.
int Fail(const char* what) {
    std::fprintf(stderr, "idlehelper: %s\n", what);
    return 1;
}

// The flush matters when stdout is a pipe: the line would otherwise stay in the buffer while the
// process waits.
void Ready() {
    std::printf("ready\n");
    std::fflush(stdout);
}

int X11Suspend() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return Fail("cannot open the X display");
    int events = 0, errors = 0;
    if (!XScreenSaverQueryExtension(display, &events, &errors)) return Fail("no MIT-SCREEN-SAVER extension");
    XScreenSaverSuspend(display, True);
    // Xlib queues requests, so without this round trip "ready" could be printed before the server
    // has seen the suspension.
    XSync(display, False);
    Ready();
    // The suspension lasts as long as the connection.
    for (;;) pause();
}

int X11Heartbeat() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return Fail("cannot open the X display");
    // The first reset comes before Ready, so the idle time has already been restarted once when
    // the test goes on.
    XResetScreenSaver(display);
    XSync(display, False);
    Ready();
    for (;;) {
        sleep(1);
        XResetScreenSaver(display);
        XSync(display, False);
    }
}

// Filled in by the callbacks while events are dispatched. A pointer still null after the first
// round trip means that the compositor did not announce that global.
struct Wayland {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwp_idle_inhibit_manager_v1* inhibitManager = nullptr;
    bool configured = false;
};

// Called once for each global the compositor announces. Binds the four that are needed, at version
// 1, and passes over the rest.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* w = static_cast<Wayland*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        w->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        w->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        w->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    } else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0) {
        w->inhibitManager = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
    }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {.global = OnGlobal, .global_remove = OnGlobalRemove};

// A compositor may treat a client that leaves pings unanswered as hung.
void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBase = {.ping = OnPing};

// The acknowledgement has to come before the commit that attaches the first buffer. The flag ends
// the wait in WaylandInhibit.
void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<Wayland*>(data)->configured = true;
}
const xdg_surface_listener kXdgSurface = {.configure = OnSurfaceConfigure};

void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnToplevelClose(void*, xdg_toplevel*) {}
void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
// libwayland aborts the client when an event arrives whose handler is null, so events of no
// interest get empty functions too.
const xdg_toplevel_listener kToplevel = {.configure = OnToplevelConfigure,
                                         .close = OnToplevelClose,
                                         .configure_bounds = OnToplevelBounds,
                                         .wm_capabilities = OnToplevelCapabilities};

// Makes a buffer in shared memory that the compositor can read, 4 bytes a pixel: 64 x 64 gives a
// stride of 256 and a size of 16384. Returns null when the memory cannot be made or mapped.
wl_buffer* GreyBuffer(wl_shm* shm, int width, int height) {
    const int stride = width * 4, size = stride * height;
    const int fd = memfd_create("idlehelper", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
    void* pixels = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) return nullptr;
    std::memset(pixels, 0x80, static_cast<size_t>(size));
    // The mapping is needed just for the fill; the bytes stay in the shared memory behind fd.
    munmap(pixels, static_cast<size_t>(size));
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, so the pool object and our descriptor can go at
    // once.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

int WaylandInhibit() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return Fail("cannot connect to the Wayland compositor");
    Wayland w;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &w);
    // The globals are announced in answer to the registry request; this round trip runs OnGlobal
    // for them before the pointers are tested.
    wl_display_roundtrip(display);
    if (w.compositor == nullptr || w.shm == nullptr || w.wmBase == nullptr) return Fail("missing core globals");
    if (w.inhibitManager == nullptr) return Fail("the compositor offers no zwp_idle_inhibit_manager_v1");
    xdg_wm_base_add_listener(w.wmBase, &kWmBase, nullptr);
    // Compositors apply an inhibitor only while its surface is seen: a mapped window.
    wl_surface* surface = wl_compositor_create_surface(w.compositor);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(w.wmBase, surface);
    xdg_surface_add_listener(xdgSurface, &kXdgSurface, &w);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
    xdg_toplevel_set_title(toplevel, "idlehelper");
    // This commit carries no buffer on purpose: xdg-shell wants an empty first commit, answers it
    // with a configure event, and treats a buffer attached before that as a protocol error.
    wl_surface_commit(surface);
    while (!w.configured) {
        if (wl_display_dispatch(display) < 0) return Fail("the compositor went away");
    }
    wl_buffer* buffer = GreyBuffer(w.shm, 64, 64);
    if (buffer == nullptr) return Fail("cannot make a buffer");
    wl_surface_attach(surface, buffer, 0, 0);
    // This second commit, now with a buffer, is what maps the window.
    wl_surface_commit(surface);
    zwp_idle_inhibit_manager_v1_create_inhibitor(w.inhibitManager, surface);
    // Makes sure the compositor has processed the commit and the inhibitor before Ready reports
    // them.
    wl_display_roundtrip(display);
    Ready();
    // Dispatching goes on so that pings are still answered; the loop ends when the connection
    // fails.
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "x11-suspend") return X11Suspend();
    if (mode == "x11-heartbeat") return X11Heartbeat();
    if (mode == "wayland-inhibit") return WaylandInhibit();
    std::fprintf(stderr, "usage: idlehelper x11-suspend | x11-heartbeat | wayland-inhibit\n");
    return 2;
}
