// The show itself: which output shows the scene and which are covered, the scene's size and scale,
// the user's input to the scene, and the loop. The protocol's objects live in the pieces it holds.
#include "WaylandShow.h"

#include <algorithm>
#include <cmath>

#include "MonotonicClock.h"
#include "forms/HandlerGuard.h"
#include "forms/StartTrace.h"

namespace zerpo::wayland {
namespace {

// The code a key without a Windows code gets: the keyboard leaving the show counts as one.
constexpr std::uint16_t kNoKey = 0xFF;

std::uintptr_t IdOf(const wl_surface* surface) { return reinterpret_cast<std::uintptr_t>(surface); }

}  // namespace

std::unique_ptr<Show> Show::Connect(std::optional<double> scaleOption, std::string& why) {
    std::unique_ptr<Connection> connection = Connection::Open(why);
    if (!connection) return nullptr;
    std::unique_ptr<Show> show(new Show(std::move(connection), scaleOption));
    Connection::Events& events = *show;
    show->connection_->Listen(events);
    // What the outputs say of themselves, their logical place included.
    try {
        show->connection_->Roundtrip();
    } catch (const EOSError& e) {
        why = e.Message();
        return nullptr;
    }
    return show;
}

Show::Show(std::unique_ptr<Connection> connection, std::optional<double> scaleOption)
    : connection_(std::move(connection)),
      scaleOption_(scaleOption),
      cursor_(connection_->Compositor(), connection_->Shm()),
      presenter_(connection_->Shm()) {
    shell_.compositor = connection_->Compositor();
    shell_.layerShell = connection_->LayerShell();
    shell_.wmBase = connection_->WmBase();
    shell_.viewporter = connection_->Viewporter();
    // The compositor's preferred scale only where none was asked for.
    shell_.fractionalManager = scaleOption ? nullptr : connection_->FractionalManager();
}

Show::~Show() {
    Unmap();
    presenter_.Drop();
}

// ---- Outputs ----

void Show::OutputAnnounced(std::uint32_t name, wl_output* output) {
    Output& o = outputs_.Add(name, output, [this](Output& described, bool moved) { OutputDescribed(described, moved); });
    o.OnChanging([this] { ScreensChanged(); });
    o.Describe(connection_->OutputManager());
}

void Show::SeatAnnounced(wl_seat* seat) {
    Seat::Events& events = *this;
    seat_ = std::make_unique<Seat>(seat, events);
}

void Show::GlobalRemoved(std::uint32_t name) {
    Output* output = outputs_.Find(name);
    if (output == nullptr) return;
    if (SceneOn(*output)) DropScene();
    if (covers_) covers_->Vacate(*output);
    outputs_.Remove(*output);
    ScreensChanged();
    Reconcile();
}

void Show::OutputDescribed(Output& output, bool moved) {
    output.ready = true;
    if (moved) ScreensChanged();
    // A new scale on the scene's output, or a new place for any (a cover's place maps its
    // pointer into the scene).
    if (SceneOn(output)) Resize();
    Reconcile();
}

// The compositor moves the pointer itself when the outputs change: the motions that follow are held.
void Show::ScreensChanged() {
    if (!mapped_) return;
    const std::uint64_t now = MonotonicMs();
    screensChangedAt_ = now;
    pointer_.ScreensChanged(now);
}

// ---- The scene and the covers ----

double Show::WantedScale() const {
    if (scaleOption_) return *scaleOption_;
    if (sceneSurface_ && sceneSurface_->Preferred120() != 0) return FractionalScale(sceneSurface_->Preferred120());
    if (sceneSurface_) return sceneSurface_->On().Scale();
    if (const Output* o = outputs_.SceneOutput()) return o->Scale();
    return 1.0;
}

void Show::Attach(TForm1& scene, std::function<void(const Exception&)> onError) {
    scene_ = &scene;
    onError_ = std::move(onError);
    timers_ = std::make_unique<TimerSchedule>(scene, TestMinuteFromEnvironment());
    timers_->Start(MonotonicMs());
    // Before the creation sequence, so that the scene's logic counts in logical pixels throughout.
    scene.SetScale(SceneScale(WantedScale(), shell_.viewporter != nullptr));
}

bool Show::SceneOn(const Output& output) const { return sceneSurface_ && &sceneSurface_->On() == &output; }

ShellSurface* Show::Find(wl_surface* surface) {
    if (surface == nullptr) return nullptr;
    if (sceneSurface_ && sceneSurface_->Surface() == surface) return sceneSurface_.get();
    return covers_ ? covers_->Find(surface) : nullptr;
}

void Show::SurfaceGoing(const ShellSurface& surface) {
    wl_surface* s = surface.Surface();
    if (pointerSurface_ == s) pointerSurface_ = nullptr;
    std::erase_if(motions_, [&](const Motion& m) { return m.surface == s; });
    keyboard_.Gone(IdOf(s));
}

void Show::MakeScene(Output& home) {
    if (covers_) covers_->Vacate(home);  // a cover there gives way
    ShellSurface::Events& events = *this;
    sceneSurface_ = std::make_unique<ShellSurface>(shell_, home, true, scene_ != nullptr ? scene_->Caption : "zerpo", events);
}

void Show::DropScene() {
    if (!sceneSurface_) return;
    SurfaceGoing(*sceneSurface_);
    presenter_.Drop();
    sceneSurface_.reset();
}

void Show::Reconcile() {
    if (!mapped_) return;
    // The scene first: where its output went, it moves to another.
    if (!sceneSurface_) {
        if (Output* home = outputs_.SceneOutput()) MakeScene(*home);
    }
    if (covers_ && sceneSurface_) covers_->Update(outputs_.Monitors(), sceneSurface_->On().Area(), scene_->Scale());
}

void Show::Map() {
    mapped_ = true;
    Covers::Host& host = *this;
    covers_ = std::make_unique<Covers>(shell_, connection_->Shm(), outputs_, *scene_, host);
    Reconcile();
    // The scene's size comes with its first configure; a compositor that never sends one must
    // not keep the show waiting for ever.
    const std::uint64_t deadline = MonotonicMs() + 10000;
    while (!sceneSurface_ || !sceneSurface_->Configured()) {
        if (outputs_.Empty() && !sceneSurface_) throw EOSError("the Wayland compositor has no output to show on");
        const std::uint64_t now = MonotonicMs();
        if (now >= deadline) throw EOSError("the Wayland compositor did not place the scene's surface");
        Wait(static_cast<int>(deadline - now));
        if (signalled_) return;
    }
}

void Show::Unmap() {
    mapped_ = false;
    covers_.reset();
    DropScene();
    connection_->Flush();
}

void Show::Configured(ShellSurface& surface, bool changed) {
    if (changed) {
        Resize();
    } else {
        // Acknowledged at once: a compositor may hold back the surface's new frames (and its
        // frame callbacks) until the configure it sent is committed.
        wl_surface_commit(surface.Surface());
    }
}

void Show::Closed(ShellSurface& surface) {
    // The compositor took it away (its output is going): no surface there again.
    surface.On().usable = false;
    DropScene();
    Reconcile();
}

void Show::CloseRequested() {
    if (scene_ != nullptr) scene_->Close();
}

void Show::PreferredScaleChanged(ShellSurface&, std::uint32_t before120) {
    if (before120 != 0) ScreensChanged();  // the compositor moves the pointer into the new units with it
    Resize();
}

void Show::Resize() {
    ShellSurface* s = sceneSurface_.get();
    if (s == nullptr || !s->Configured() || scene_ == nullptr) return;
    const BufferPlan plan = PlanBuffer(s->Width(), s->Height(), WantedScale(), shell_.viewporter != nullptr);
    const BufferPlan& now = presenter_.Plan();
    if (plan.width == now.width && plan.height == now.height && plan.scale == now.scale &&
        plan.bufferScale == now.bufferScale && plan.viewport == now.viewport && presenter_.Shown()) {
        wl_surface_commit(s->Surface());
        return;
    }
    if (!presenter_.Shown()) TraceStart("scene surface placed by the compositor");
    presenter_.Replan(s->Surface(), s->Viewport(), s->Width(), s->Height(), plan);
    Guard([&] { scene_->SetScaledDeviceSize(plan.scale, plan.width, plan.height); });
    Present();
}

void Show::Present() {
    if (scene_ == nullptr || !sceneSurface_ || !sceneSurface_->Configured()) return;
    // The covers change in the same pass as the frame (the sky's colour after the catch).
    presenter_.Present(sceneSurface_->Surface(), *scene_, [this](const std::function<void()>& call) { Guard(call); },
                       [this] {
                           if (covers_) covers_->Present();
                       });
}

void Show::Guard(const std::function<void()>& call) { GuardedCall(onError_, call); }

// ---- The loop ----

void Show::Wait(int timeoutMs) {
    if (connection_->Wait(timeoutMs)) signalled_ = true;
    JudgeInput();
}

void Show::Run() {
    while (!signalled_ && !scene_->CloseRequested()) {
        const std::uint64_t now = MonotonicMs();
        const std::uint64_t next = timers_->RunDue(now, onError_);
        ApplyCursor(false);
        if (scene_->CloseRequested()) break;
        // What the handlers changed shows on the next frame the compositor asks for.
        Present();
        Wait(static_cast<int>(std::max<std::uint64_t>(next - std::min(next, MonotonicMs()), 0)));
    }
    // The last changes made before the close still show.
    Present();
    connection_->Flush();
}

// ---- Input ----

void Show::PointerEntered(wl_surface* surface, double x, double y) {
    pointerSurface_ = Find(surface) != nullptr ? surface : nullptr;
    pointerX_ = x;
    pointerY_ = y;
    ApplyCursor(true);
    if (pointerSurface_ != nullptr) motions_.push_back(Motion{surface, x, y, true});
}

void Show::PointerLeft(wl_surface* surface) {
    if (surface == nullptr || pointerSurface_ == surface) pointerSurface_ = nullptr;
}

void Show::PointerMoved(double x, double y) {
    pointerX_ = x;
    pointerY_ = y;
    if (pointerSurface_ != nullptr) motions_.push_back(Motion{pointerSurface_, x, y, false});
}

// Judged once what came with them is known: an output's change may come after the motion it caused.
void Show::JudgeMotions() {
    std::vector<Motion> motions;
    motions.swap(motions_);
    const std::uint64_t now = MonotonicMs();
    for (const Motion& m : motions) {
        ShellSurface* over = Find(m.surface);
        if (over == nullptr || scene_ == nullptr) continue;
        const TRect area = over->On().Area();
        const LayoutPlace place{area.Left + m.x, area.Top + m.y};
        if (!(m.entry ? pointer_.Entered(place, now) : pointer_.Moved(place, now))) continue;
        const TShiftState shift = seat_ ? seat_->Shift() : 0;
        if (over->Scene()) {
            if (covers_) covers_->MovedElsewhere();
            const TPoint p = ScenePoint(m.x, m.y, scene_->Scale());
            Guard([&] { scene_->DispatchMouseMove(p.X, p.Y, shift); });
        } else if (covers_) {
            // Over a cover: the open sky, in the scene's coordinates.
            covers_->MovedOver(*over, TPoint{static_cast<std::int32_t>(std::floor(m.x)), static_cast<std::int32_t>(std::floor(m.y))},
                               shift);
        }
    }
}

void Show::JudgeInput() {
    JudgeMotions();
    const std::uint64_t now = MonotonicMs();
    const bool settling = screensChangedAt_ && now - *screensChangedAt_ <= MotionFilter::kLongestMs;
    if (keyboard_.LeftTheShow(settling) && scene_ != nullptr && mapped_) {
        // An overview or a switcher opened over the show: the user pressed the compositor's key.
        const TShiftState shift = seat_ ? seat_->Shift() : 0;
        Guard([&] { scene_->DispatchKeyDown(kNoKey, shift); });
    }
}

void Show::PointerButton(std::uint32_t timeMs, TMouseButton button, bool pressed) {
    JudgeMotions();  // the press lands where the pointer went
    ShellSurface* over = Find(pointerSurface_);
    if (over == nullptr || !over->Scene() || scene_ == nullptr) return;  // clicks on a cover do nothing
    const TPoint p = ScenePoint(pointerX_, pointerY_, scene_->Scale());
    const TShiftState shift = seat_->Shift();
    Guard([&] {
        if (pressed) {
            scene_->DispatchMouseDown(button, p.X, p.Y, shift, timeMs);
        } else {
            scene_->DispatchMouseUp(button, p.X, p.Y, shift);
        }
    });
}

void Show::KeyPressed(std::uint16_t virtualKey) {
    if (scene_ == nullptr) return;
    Guard([&] { scene_->DispatchKeyDown(virtualKey, seat_->Shift()); });
}

void Show::KeyboardEntered(wl_surface* surface) {
    if (Find(surface) != nullptr) keyboard_.Entered(IdOf(surface));
}

void Show::KeyboardLeft(wl_surface* surface) {
    if (Find(surface) != nullptr) keyboard_.Left(IdOf(surface));
}

void Show::ApplyCursor(bool force) {
    wl_pointer* pointer = seat_ ? seat_->Pointer() : nullptr;
    if (pointer == nullptr || pointerSurface_ == nullptr || scene_ == nullptr) return;  // set at the next entry
    const TCursor wanted = scene_->Cursor;
    if (!force && shownCursor_ == wanted) return;
    shownCursor_ = wanted;
    if (wanted == crNone) {
        cursor_.Hide(pointer, seat_->EnterSerial());
        return;
    }
    // The arrow, sharp at the output's scale.
    const ShellSurface* over = Find(pointerSurface_);
    cursor_.ShowArrow(pointer, seat_->EnterSerial(), over != nullptr ? over->On().Scale() : 1);
}

}  // namespace zerpo::wayland
