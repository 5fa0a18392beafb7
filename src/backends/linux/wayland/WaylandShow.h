// The Wayland connection behind the show: globals, outputs, the scene's and the covers' surfaces,
// the seat's pointer and keyboard, and the loop that runs the scene's timers and presents its frames.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "OutputLayout.h"
#include "Unit1.h"
#include "forms/CoverSet.h"
#include "forms/TimerSchedule.h"
#include "forms/Exceptions.h"

struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct wp_viewporter;
struct wp_viewport;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wl_cursor_theme;

namespace zerpo::wayland {

struct Surface;

struct Output {
    class Show* show = nullptr;
    std::uint32_t name = 0;  // the registry's
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::int32_t scale = 1;
    std::int32_t geometryX = 0, geometryY = 0, modeWidth = 0, modeHeight = 0;
    std::optional<TPoint> logicalPosition;
    std::optional<TPoint> logicalSize;
    bool ready = false;   // its first description is complete
    bool usable = true;   // false once the compositor took its surface away
    Surface* surface = nullptr;

    TRect Area() const;
};

struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    std::int32_t width = 0, height = 0;
    bool busy = false;   // the compositor may still read it
    bool fresh = true;   // holds nothing yet: composed whole
    std::vector<TRect> behind;  // what the other buffer got since this one was last drawn
};

struct Surface {
    class Show* show = nullptr;
    Output* output = nullptr;
    bool scene = false;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wp_viewport* viewport = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    std::uint32_t preferred120 = 0;  // the fractional scale the compositor prefers; 0: none said
    std::int32_t width = 0, height = 0;  // logical, as configured
    std::int32_t pendingWidth = 0, pendingHeight = 0;  // an xdg toplevel's, until its surface's configure
    bool configured = false;
    bool closed = false;
    // A cover's one-pixel picture of the sky, and the colour it has.
    wl_buffer* coverBuffer = nullptr;
    std::optional<TColor> coverColor;  // the colour it shows
    TColor wantedColor = clBlack;       // the colour it is to show once configured
};

class Show : private CoverBackend {
public:
    // Connects and reads the globals and outputs; null where the show cannot run natively.
    static std::unique_ptr<Show> Connect(std::optional<double> scaleOption);
    ~Show();
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // Takes the scene: its scale from the output it will show on, its timers from now.
    void Attach(TForm1& scene, std::function<void(const Exception&)> onError);
    // Puts the scene and the covers on the outputs and waits for the scene's first size.
    void Map();
    // Runs until the scene asks to close, a signal ends the show, or the connection fails (thrown).
    void Run();
    // Takes every surface away.
    void Unmap();

    // Called from the protocol's listeners.
    void BindGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);
    void RemoveGlobal(std::uint32_t name);
    void OutputChanged(Output& output);
    void SurfaceConfigured(Surface& surface, std::int32_t width, std::int32_t height);
    void SurfaceClosed(Surface& surface);
    void SurfaceScaleChanged(Surface& surface);
    void FrameDone();
    void BufferReleased(wl_buffer* buffer);
    void SeatCapabilities(std::uint32_t capabilities);
    void PointerEnter(std::uint32_t serial, wl_surface* surface, double x, double y);
    void PointerLeave(wl_surface* surface);
    void PointerMotion(double x, double y);
    void PointerButton(std::uint32_t time, std::uint32_t button, bool pressed);
    void Keymap(std::uint32_t format, int fd, std::uint32_t size);
    void Key(std::uint32_t key, bool pressed);
    void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    void CloseRequested();
    void Ping(std::uint32_t serial);

private:
    Show() = default;
    [[noreturn]] void Fail();
    void Roundtrip();
    // Waits up to `timeoutMs` for the display or a signal and dispatches what came.
    void Wait(int timeoutMs);
    void Reconcile();
    Surface* MakeSurface(Output& output, bool scene);
    void DestroySurface(Surface* surface);
    void Resize();
    double WantedScale() const;
    void Present();
    void PaintCover(Surface& cover);
    void UpdateCovers();

    // The covers' surfaces for the form framework's cover set: a handle is a number of ours, so
    // that a cover whose surface had to go (the scene took its output) stays a valid name.
    CoverHandle Create(const TRect& area, TColor color) override;
    void Place(CoverHandle cover, const TRect& area) override;
    void Fill(CoverHandle cover, TColor color) override;
    void Destroy(CoverHandle cover) override;
    std::optional<TPoint> PointerPosition() override;
    Output* OutputAt(const TRect& area);
    CoverHandle HandleOf(const Surface* surface) const;
    ShmBuffer* FreeBuffer();
    void DropBuffers();
    void ApplyCursor(bool force);
    bool ShowArrow(std::int32_t scale);
    TShiftState Shift() const;
    Output* FindOutput(std::uint32_t name);
    Surface* FindSurface(wl_surface* surface);
    template <typename Call>
    void Guard(Call call);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    zxdg_output_manager_v1* outputManager_ = nullptr;
    wp_fractional_scale_manager_v1* fractionalManager_ = nullptr;
    std::uint32_t compositorVersion_ = 0;
    bool useLayerShell_ = false;
    bool signalled_ = false;

    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
    std::optional<double> scaleOption_;

    TForm1* scene_ = nullptr;
    std::function<void(const Exception&)> onError_;
    bool mapped_ = false;
    Surface* sceneSurface_ = nullptr;
    std::unique_ptr<CoverSet> covers_;
    std::vector<std::pair<CoverHandle, Surface*>> coverSurfaces_;
    CoverHandle nextCover_ = 1;
    BufferPlan plan_;
    ShmBuffer buffers_[2];
    ShmBuffer* front_ = nullptr;
    bool whole_ = true;
    wl_callback* frame_ = nullptr;

    std::unique_ptr<TimerSchedule> timers_;

    // The pointer: where it entered, over which of our surfaces, with which buttons.
    wl_surface* pointerSurface_ = nullptr;
    std::uint32_t enterSerial_ = 0;
    double pointerX_ = 0, pointerY_ = 0;
    bool placeGiven_ = false;  // the scene has its first place
    std::optional<std::pair<double, double>> lastPlace_;  // in the layout, logical
    TShiftState buttons_ = 0;
    std::optional<TCursor> shownCursor_;
    wl_surface* cursorSurface_ = nullptr;
    wl_cursor_theme* cursorTheme_ = nullptr;
    std::int32_t cursorThemeScale_ = 0;
    wl_buffer* arrowBuffer_ = nullptr;

    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;
};

}  // namespace zerpo::wayland
