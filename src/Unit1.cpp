// The scene form's handlers: creation, the input rules, the tick with its dash steps, the dash
// chooser and the catch.
#include "Unit1.h"

#include <cmath>

#include "forms/ScaledPicture.h"

namespace zerpo {

// Moves ten sprites across the form on a 20 ms tick and decides which input ends the show. The
// constructor sets up sprites and timers. FormCreate fills the speeds, base tops and flags that
// the tick works on; it reads sizes through Form1, so that global must name the form first. A
// second timer only picks DashState, which the tick's dash steps act on and reset. MoveCloses and
// Fish4Caught tie the dash, the click and the mouse handler together.
TForm1* Form1 = nullptr;
std::int32_t PreviewParent = 0;
TRect PreviewRect{};

namespace {

// The picture loader captures the name pointer, not a copy of the text, so name must outlive the
// layer; the constructor passes string literals.
TImage* AddSprite(SpriteLayer& layer, const char* name, std::int32_t left, std::int32_t top, TAnchors anchors,
                  bool enabled) {
    return &layer.Add(name, [name](double scale) { return PictureForScale(name, scale); }, left, top, anchors,
                      enabled);
}

}  // namespace

TForm1::TForm1(SceneEnvironment environment)
    : TSpriteForm(kDesignWidth, kDesignHeight), environment_(std::move(environment)) {
    Caption = "ZerpoSCR";
    BorderStyle = TBorderStyle::bsNone;
    SetColor(clBlack);
    Timer1.SetInterval(kTickIntervalMs);
    Timer2.SetInterval(kDashChooserLoadedMs);
    // The handlers capture this, so the form must stay at one address while its timers can fire.
    Timer1.OnTimer = [this](TObject* sender) {
        MakeDeferredPicturesAfterFirstFrame();
        Timer1Timer(sender);
    };
    Timer2.OnTimer = [this](TObject* sender) { Timer2Timer(sender); };
    RegisterTimer(Timer1);
    RegisterTimer(Timer2);
    // The description's order is the stacking order, back to front.
    SpriteLayer& layer = Sprites();
    ImgFish3 = AddSprite(layer, "ImgFish3", 48, 120, TAnchors::LeftTop, true);
    ImgFish4 = AddSprite(layer, "ImgFish4", 48, 376, TAnchors::LeftTop, true);
    ImgFish5 = AddSprite(layer, "ImgFish5", 64, 472, TAnchors::LeftTop, true);
    ImgCloud5 = AddSprite(layer, "ImgCloud5", 254, 471, TAnchors::None, true);
    ImgCloud4 = AddSprite(layer, "ImgCloud4", 332, 369, TAnchors::None, true);
    ImgCloud2 = AddSprite(layer, "ImgCloud2", 279, 82, TAnchors::None, true);
    ImgFish2 = AddSprite(layer, "ImgFish2", -34, -28, TAnchors::None, false);
    ImgCloud3 = AddSprite(layer, "ImgCloud3", 276, 209, TAnchors::None, true);
    ImgFish1 = AddSprite(layer, "ImgFish1", -15, -14, TAnchors::None, false);
    ImgCloud1 = AddSprite(layer, "ImgCloud1", 303, -4, TAnchors::None, true);
    ImgFish4->OnClick = [this](TObject* sender) { ImgFish4Click(sender); };
    // The dash fish stay out of sight until the first dash, a minute in: their pictures for the
    // screen's scale are made after the first frame, which then comes sooner.
    ImgFish4->DeferPicture();
    ImgFish5->DeferPicture();
}

TForm1::~TForm1() {
    // A newer scene may already have taken the global, so it is cleared only while it still names
    // this one.
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    // -1 in both fields means that no mouse position has been recorded yet.
    StartMouseX = -1;
    StartMouseY = -1;
    CloseOnInput = true;
    SetColor(clBlack);
    BorderStyle = TBorderStyle::bsNone;
    WindowState = TWindowState::wsMaximized;
    Form1->DoubleBuffered = true;
    Form1->Cursor = crNone;
    MoveCloses = true;
    ReseedFromClock(environment_.clock);
    SwayAmplitude = 50;
    // StartScene calls this before showing the form maximized, so these draws use the height the
    // form has then; re-entries use the current height.
    FishBaseTop1 = RandomBelow(WrapSub(Form1->Height(), ImgFish1->Height()));
    FishBaseTop2 = RandomBelow(WrapSub(Form1->Height(), ImgFish2->Height()));
    FishBaseTop3 = RandomBelow(WrapSub(Form1->Height(), ImgFish3->Height()));
    FishSpeed1 = 3 + RandomBelow(2);
    FishSpeed2 = 3 + RandomBelow(2);
    FishSpeed3 = 3 + RandomBelow(2);
    CloudSpeed1 = 1;
    CloudSpeed2 = 2;
    CloudSpeed3 = 1;
    CloudSpeed4 = 1;
    CloudSpeed5 = 2;
    DashState = kNoDash;
    Timer2.SetInterval(kDashChooserIntervalMs);
    Fish4Caught = false;
    // Minus the width lies just past the left edge. ImgFish3 swims left, so its first tick already
    // counts as an exit and brings it in from the right with new draws.
    ImgFish3->SetLeft(WrapNeg(ImgFish3->Width()));
    ImgFish4->SetLeft(WrapNeg(ImgFish4->Width()));
    ImgFish5->SetLeft(WrapNeg(ImgFish5->Width()));
}

void TForm1::FormKeyDown(TObject* /*Sender*/, std::uint16_t& /*Key*/, TShiftState /*Shift*/) {
    if (CloseOnInput) Close();
}

void TForm1::FormMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, std::int32_t X, std::int32_t Y) {
    // The first move only sets the reference point, so the pointer's resting place does not end
    // the show.
    if (StartMouseX == -1 && StartMouseY == -1) {
        StartMouseX = X;
        StartMouseY = Y;
    } else if ((X != StartMouseX || Y != StartMouseY) && CloseOnInput && MoveCloses) {
        Close();
    }
}

void TForm1::FormDestroy(TObject* /*Sender*/) {
    // The callback may be empty, as it is by StartScene's default, and calling an empty
    // std::function throws.
    if (PreviewParent == 0 && environment_.showApplicationWindow) environment_.showApplicationWindow();
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    SwimmerStep(*ImgFish1, FishBaseTop1, FishPhase1, FishSpeed1, true);
    SwimmerStep(*ImgFish2, FishBaseTop2, FishPhase2, FishSpeed2, false);
    SwimmerStep(*ImgFish3, FishBaseTop3, FishPhase3, FishSpeed3, false);
    Dash4Step();
    Dash5Step();
    ImgCloud1->SetLeft(WrapAdd(ImgCloud1->Left(), CloudSpeed1));
    ImgCloud2->SetLeft(WrapAdd(ImgCloud2->Left(), CloudSpeed2));
    ImgCloud3->SetLeft(WrapAdd(ImgCloud3->Left(), CloudSpeed3));
    ImgCloud4->SetLeft(WrapAdd(ImgCloud4->Left(), CloudSpeed4));
    ImgCloud5->SetLeft(WrapAdd(ImgCloud5->Left(), CloudSpeed5));
    // The re-entry tests follow the moves, so they see this tick's positions.
    CloudReentry(*ImgCloud1, CloudSpeed1, 2);
    CloudReentry(*ImgCloud2, CloudSpeed2, 3);
    CloudReentry(*ImgCloud3, CloudSpeed3, 2);
    CloudReentry(*ImgCloud4, CloudSpeed4, 3);
    CloudReentry(*ImgCloud5, CloudSpeed5, 2);
}

// Sets the sway, moves the fish, then starts a new crossing from the opposite side once it is
// wholly out of sight. The references let it redraw this fish's own base top, speed and phase.
void TForm1::SwimmerStep(TImage& fish, std::int32_t& baseTop, double& phase, std::int32_t& speed, bool movesRight) {
    // The sway comes from the place before this tick's move.
    const double x = (static_cast<double>(fish.Left()) + phase) / 100.0;
    // With Left 157 and phase 0, x is 1.57 and the sine just under 1, so an amplitude of 50 gives
    // 49.99 and truncates to 49. A full wave takes about 628 pixels.
    const auto sway = static_cast<std::int32_t>(std::trunc(std::sin(x) * SwayAmplitude));
    fish.SetTop(WrapAdd(sway, baseTop));
    fish.SetLeft(movesRight ? WrapAdd(fish.Left(), speed) : WrapSub(fish.Left(), speed));
    const bool gone = movesRight ? fish.Left() > Width() : fish.Left() < WrapNeg(fish.Width());
    if (!gone) return;
    fish.SetLeft(movesRight ? WrapNeg(fish.Width()) : Width());
    baseTop = RandomBelow(WrapSub(Height(), fish.Height()));
    speed = 3 + RandomBelow(2);
    // Phase is added to Left before the division by 100, so 40 shifts the wave by 0.4 radians.
    phase = static_cast<double>(RandomBelow(50));
}

void TForm1::Dash4Step() {
    if (DashState != kDashFish4) return;
    // Until the catch, each step shows the pointer and lets it move without closing the show.
    // Afterwards this must not run, or it would undo what ImgFish4Click restored.
    if (!Fish4Caught) {
        Cursor = crDefault;
        MoveCloses = false;
    }
    ImgFish4->SetLeft(WrapAdd(ImgFish4->Left(), kDashStep));
    if (ImgFish4->Left() > Width()) {
        // An uncaught fish leaves these changed, so the end of the dash has to put them back.
        Cursor = crNone;
        MoveCloses = true;
        DashState = kNoDash;
        ImgFish4->SetLeft(WrapNeg(ImgFish4->Width()));
        ImgFish4->SetTop(RandomBelow(WrapSub(Height(), ImgFish4->Height())));
    }
}

void TForm1::Dash5Step() {
    // ImgFish5 dashes only after the catch. Before it, DashState keeps this value and nothing
    // dashes until Timer2 picks again.
    if (DashState != kDashFish5 || !Fish4Caught) return;
    ImgFish5->SetLeft(WrapSub(ImgFish5->Left(), kDashStep));
    if (ImgFish5->Left() < WrapNeg(ImgFish5->Width())) {
        DashState = kNoDash;
        ImgFish5->SetLeft(Width());
        ImgFish5->SetTop(RandomBelow(WrapSub(Height(), ImgFish5->Height())));
    }
}

// A cloud exactly at Width() waits one more tick; past it, the cloud restarts off the left edge
// with a new speed and top.
void TForm1::CloudReentry(TImage& cloud, std::int32_t& speed, std::int32_t speedRange) {
    if (cloud.Left() <= Width()) return;
    speed = 1 + RandomBelow(speedRange);
    cloud.SetLeft(WrapNeg(cloud.Width()));
    cloud.SetTop(RandomBelow(WrapSub(Height(), cloud.Height())));
}

void TForm1::Timer2Timer(TObject* /*Sender*/) {
    ReseedFromClock(environment_.clock);
    const std::int32_t r = RandomBelow(100);
    // The test includes 50, so of the values 0 to 99, 51 choose ImgFish4 and 49 choose ImgFish5.
    DashState = r <= 50 ? kDashFish4 : kDashFish5;
}

void TForm1::ImgFish4Click(TObject* /*Sender*/) {
    // Only FormCreate clears this, so one catch enables the ImgFish5 dashes for the rest of the
    // show.
    Fish4Caught = true;
    SetColor(clNavy);
    Cursor = crNone;
    MoveCloses = true;
}

}  // namespace zerpo
