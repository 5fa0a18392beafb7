// The window layer of a web browser: one show at a time on the page's canvas. The page's script
// brings the browser's events, clock and timer callbacks here and puts the rectangles presented here
// on the canvas; the browser's own event loop is the message loop.
//
// Supports: one show at a time on the canvas at the device pixel ratio, followed through resizes
// and zooms; keys and the pointer; the form's timers on the page's clock; a fixed clock for tests.
// Leaves out: the entry's other modes (preview, settings, password), the single-instance lock,
// message boxes (errors go to the console), and other monitors.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Zerpo.h"
#include "forms/HandlerGuard.h"
#include "forms/TimerSchedule.h"

namespace zerpo {

class WebPlatform : public ScenePlatform {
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

    // Runs the timers that are due at `nowMs` (the page's monotonic clock); returns when to look
    // again.
    double RunTimers(double nowMs);
    // Runs the handler of the scene's index-th timer at once, as a test drives the show.
    void FireTimer(std::size_t index);
    // Events of the scene's first timer (its tick) in this show, kept after its end.
    std::uint64_t Ticks() const { return ticks_; }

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

    // Calls into the scene; an error it raises is reported and the show goes on.
    void Guard(const std::function<void()>& call) {
        GuardedCall([this](const Exception& e) { ShowHandlerError(e); }, call);
    }

    UtcTimeOfDay UtcNow() override;
    void CreateSceneWindow(TForm1& scene, std::int32_t previewParent) override;
    void ShowSceneMaximized(TForm1& scene) override;
    void SetSceneBounds(TForm1& scene, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) override;
    // The canvas is not the scene's own: it stays, with the last frame, when the show ends.
    void HideSceneWindow(TForm1&) override {}
    void DestroySceneWindow(TForm1&) override {}
    void ShowHandlerError(const Exception& e) override;

private:
    void ApplySize(TForm1& scene);
    void CountTicks() { ticks_ = timers_ ? timers_->Calls(0) : ticks_; }

    std::unique_ptr<TForm1> scene_;
    std::int32_t deviceWidth_ = 0, deviceHeight_ = 0;
    double scale_ = 1.0;
    std::optional<std::uint32_t> fixedClock_;
    std::unique_ptr<TimerSchedule> timers_;
    std::uint64_t ticks_ = 0;
    std::unique_ptr<std::uint32_t[]> frame_;
    std::int32_t frameWidth_ = 0, frameHeight_ = 0;
    std::vector<TRect> presented_;
};

}  // namespace zerpo
