// The show on a Wayland compositor: the scene's surface on one output and covers on the others,
// kept in step with the outputs; the pointer and the keyboard handed to the scene as the user's
// input; and the loop that runs the scene's timers and presents its frames.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Connection.h"
#include "Covers.h"
#include "Cursor.h"
#include "InputRules.h"
#include "Outputs.h"
#include "Presenter.h"
#include "Seat.h"
#include "ShellSurface.h"
#include "Unit1.h"
#include "forms/Exceptions.h"
#include "forms/TimerSchedule.h"

namespace zerpo::wayland {

class Show : private Connection::Events, private ShellSurface::Events, private Seat::Events, private Covers::Host {
public:
    // Connects and reads the globals and outputs; null where the show cannot run natively, with
    // `why` saying so where a compositor was named but could not be used.
    static std::unique_ptr<Show> Connect(std::optional<double> scaleOption, std::string& why);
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

private:
    Show(std::unique_ptr<Connection> connection, std::optional<double> scaleOption);

    // The registry's outputs and seat.
    void OutputAnnounced(std::uint32_t name, wl_output* output) override;
    void SeatAnnounced(wl_seat* seat) override;
    void GlobalRemoved(std::uint32_t name) override;
    void OutputDescribed(Output& output, bool moved);

    // The scene's surface.
    void Configured(ShellSurface& surface, bool changed) override;
    void Closed(ShellSurface& surface) override;
    void CloseRequested() override;
    void PreferredScaleChanged(ShellSurface& surface, std::uint32_t before120) override;

    // The seat.
    void PointerEntered(wl_surface* surface, double x, double y) override;
    void PointerLeft(wl_surface* surface) override;
    void PointerMoved(double x, double y) override;
    void PointerButton(std::uint32_t timeMs, TMouseButton button, bool pressed) override;
    void KeyPressed(std::uint16_t virtualKey) override;
    void KeyboardEntered(wl_surface* surface) override;
    void KeyboardLeft(wl_surface* surface) override;

    // What the covers ask of the show.
    void Guard(const std::function<void()>& call) override;
    std::optional<TPoint> PointerPlace() override { return pointer_.Place(); }
    bool SceneOn(const Output& output) const override;
    void SurfaceGoing(const ShellSurface& surface) override;
    void CoverClosed() override { Reconcile(); }

    // Waits for the compositor (see Connection::Wait), then judges the input that came.
    void Wait(int timeoutMs);
    void JudgeMotions();
    void JudgeInput();
    void ScreensChanged();
    void Reconcile();
    void MakeScene(Output& home);
    void DropScene();
    void Resize();
    double WantedScale() const;
    void Present();
    void ApplyCursor(bool force);
    ShellSurface* Find(wl_surface* surface);

    // Declared first: the connection goes last, after every object made on it.
    std::unique_ptr<Connection> connection_;
    std::optional<double> scaleOption_;
    Shell shell_;
    Outputs outputs_;
    std::unique_ptr<Seat> seat_;
    Cursor cursor_;

    TForm1* scene_ = nullptr;
    std::function<void(const Exception&)> onError_;
    std::unique_ptr<TimerSchedule> timers_;
    bool mapped_ = false;
    bool signalled_ = false;
    Presenter presenter_;
    std::unique_ptr<ShellSurface> sceneSurface_;
    std::unique_ptr<Covers> covers_;

    // The pointer: over which of our surfaces, where in its logical coordinates, and its motions
    // not yet judged (judged once everything the compositor sent with them is known).
    struct Motion {
        wl_surface* surface;
        double x, y;
        bool entry;
    };
    wl_surface* pointerSurface_ = nullptr;
    double pointerX_ = 0, pointerY_ = 0;
    std::vector<Motion> motions_;
    PointerJudge pointer_;
    std::optional<TCursor> shownCursor_;
    KeyboardFocus keyboard_;
    std::optional<std::uint64_t> screensChangedAt_;
};

}  // namespace zerpo::wayland
