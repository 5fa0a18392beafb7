// The scene form: its record, its creation sequence, the rules by which input ends the show, the
// motion tick with the dashes, and the catch.
#pragma once
#include <cstdint>
#include <functional>

#include "forms/Forms.h"
#include "forms/Geometry.h"
#include "forms/Random.h"
#include "forms/SpriteForm.h"

namespace zerpo {

// What the scene needs of its surroundings beyond its window's properties.
struct SceneEnvironment {
    UtcClock clock;
    // Shows the application window (done by the destroy handler outside preview mode).
    std::function<void()> showApplicationWindow;
};

class TForm1 : public TSpriteForm {
public:
    static constexpr std::int32_t kDesignWidth = 572, kDesignHeight = 628;
    static constexpr std::int32_t kDashStep = 15;
    // DashState: no dash, the dash of ImgFish4 (left to right), the dash of ImgFish5 (right to left).
    static constexpr std::int32_t kNoDash = 0, kDashFish4 = 4, kDashFish5 = 5;
    static constexpr std::uint32_t kTickIntervalMs = 20;  // Timer1
    // Timer2 as the description loads it, and as the creation sequence sets it. The creation
    // sequence restarts the count at one minute, so every dash, the first too, comes a minute
    // apart; the three minutes last only for a scene whose creation sequence failed before then.
    static constexpr std::uint32_t kDashChooserLoadedMs = 180000, kDashChooserIntervalMs = 60000;

    // Loads the description: the ten sprites in stacking order at their design boxes, the timers.
    explicit TForm1(SceneEnvironment environment);
    ~TForm1() override;

    // Components, in declaration order.
    TImage* ImgFish1;
    TTimer Timer1;
    TImage* ImgFish2;
    TImage* ImgCloud1;
    TImage* ImgCloud3;
    TImage* ImgCloud4;
    TImage* ImgCloud5;
    TImage* ImgCloud2;
    TImage* ImgFish3;
    TImage* ImgFish4;
    TImage* ImgFish5;
    TTimer Timer2;

    // Own fields, in declaration order; all zero until FormCreate.
    std::int32_t StartMouseX = 0;
    std::int32_t StartMouseY = 0;
    bool MoveCloses = false;
    std::int32_t SwayAmplitude = 0;
    std::int32_t FishBaseTop1 = 0, FishBaseTop2 = 0, FishBaseTop3 = 0;
    double FishPhase1 = 0.0, FishPhase2 = 0.0, FishPhase3 = 0.0;
    std::int32_t FishSpeed1 = 0, FishSpeed2 = 0, FishSpeed3 = 0;
    std::int32_t CloudSpeed1 = 0, CloudSpeed2 = 0, CloudSpeed3 = 0, CloudSpeed4 = 0, CloudSpeed5 = 0;
    std::int32_t DashState = 0;
    bool Fish4Caught = false;
    bool CloseOnInput = false;

    // Handlers.
    void FormCreate(TObject* Sender);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormMouseMove(TObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void FormDestroy(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void ImgFish4Click(TObject* Sender);

protected:
    void KeyDownEvent(std::uint16_t& key, TShiftState shift) override { FormKeyDown(this, key, shift); }
    void MouseMoveEvent(TShiftState shift, std::int32_t x, std::int32_t y) override {
        FormMouseMove(this, shift, x, y);
    }

private:
    void SwimmerStep(TImage& fish, std::int32_t& baseTop, double& phase, std::int32_t& speed,
                     bool movesRight);
    void Dash4Step();
    void Dash5Step();
    void CloudReentry(TImage& cloud, std::int32_t& speed, std::int32_t speedRange);

    SceneEnvironment environment_;
};

// The global scene reference: names the newest scene from before its creation sequence runs.
extern TForm1* Form1;
// The host's preview pane (0 outside preview mode) and its outer rectangle as read.
extern std::int32_t PreviewParent;
extern TRect PreviewRect;

}  // namespace zerpo
