// The entry's platform in a web browser: one show at a time on the page's canvas. The page's script
// brings the browser's events, clock and timer callbacks here and puts the rectangles presented here
// on the canvas; the browser's own event loop is the message loop.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Zerpo.h"

namespace zerpo {

class WebPlatform : public EntryPlatform {
public:
    // Starts a new show over a canvas of the given device pixels: the creation sequence with a
    // seed from the clock, shown at the canvas's size. Ends the one before, if any.
    void StartShow(std::int32_t deviceWidth, std::int32_t deviceHeight, double scale);
    // Destroys the show's scene (the exit processing); the frame is kept until the next show.
    void EndShow();
    TForm1* Scene() { return scene_.get(); }

    // The canvas changed its size or the device pixel ratio changed; `scale` is that ratio (the
    // scene keeps it within 1 to 4).
    void Resize(std::int32_t deviceWidth, std::int32_t deviceHeight, double scale);

    // Runs the timers that are due at `nowMs` (the page's monotonic clock); returns when the next
    // one falls due.
    double RunTimers(double nowMs);
    // Runs one timer's handler at once, as a test drives the show.
    void RunTimer1();
    void RunTimer2();
    // Timer1 events of this show.
    std::uint32_t Ticks() const { return ticks_; }

    // Recomposes what changed (everything when `whole`) straight into the frame, whose bytes are
    // R, G, B, 255 per pixel, rows of FrameWidth() pixels top first: the pixels of the canvas's
    // ImageData. Returns the rectangles to put on the canvas.
    const std::vector<TRect>& Present(bool whole);
    const std::vector<TRect>& Presented() const { return presented_; }
    const std::uint8_t* FramePixels() const { return reinterpret_cast<const std::uint8_t*>(frame_.get()); }
    std::int32_t FrameWidth() const { return frameWidth_; }
    std::int32_t FrameHeight() const { return frameHeight_; }

    // A clock that stands still at `ms` after UTC midnight (tests), or the browser's UTC time.
    void FixClock(std::optional<std::uint32_t> ms) { fixedClock_ = ms; }

    // Calls a handler; an error it raises is reported and the show goes on.
    template <typename Call>
    void Guard(Call call) {
        try {
            call();
        } catch (const Exception& e) {
            ShowHandlerError(e);
        }
    }

    bool CreateInstanceLock(const std::string&) override { return true; }
    void AddToolWindowStyle() override {}
    void SetApplicationTitle(const std::string&) override {}
    void ShowMessage(const std::string& text) override;
    void RunSettingsDialog(TForm2&) override {}
    bool GetWindowRect(std::int32_t, TRect&) override { return false; }
    UtcTimeOfDay UtcNow() override;
    void CreateSceneWindow(TForm1& scene, std::int32_t previewParent) override;
    void ShowSceneMaximized(TForm1& scene) override;
    void SetSceneBounds(TForm1& scene, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) override;
    // The browser's event loop runs the show: the page calls in for each event and timer.
    void RunMessageLoop(TForm1&) override {}
    void HideSceneWindow(TForm1&) override {}
    void DestroySceneWindow(TForm1&) override {}
    void ShowApplicationWindow() override {}
    void ShowHandlerError(const Exception& e) override;
    void ReportUncaughtError(const Exception& e) override;

private:
    struct TimerState {
        double due = 0;
        std::uint32_t generation = 0;
    };
    // Whether the timer falls due at `now`; restarts its count after a change of interval.
    static bool FallsDue(TTimer& timer, TimerState& state, double now);
    void ApplySize(TForm1& scene);

    std::unique_ptr<TForm1> scene_;
    std::int32_t deviceWidth_ = 0, deviceHeight_ = 0;
    double scale_ = 1.0;
    std::optional<std::uint32_t> fixedClock_;
    TimerState timer1_, timer2_;
    std::uint32_t ticks_ = 0;
    std::unique_ptr<std::uint32_t[]> frame_;
    std::int32_t frameWidth_ = 0, frameHeight_ = 0;
    std::vector<TRect> presented_;
};

}  // namespace zerpo
