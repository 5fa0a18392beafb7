// EntryPlatform for a web page: the show's life, its timers on the page's clock, and its frame in
// the canvas's pixel layout.
#include "WebPlatform.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <ctime>

#include "forms/DeviceScale.h"

namespace zerpo {

void WebPlatform::StartShow(std::int32_t deviceWidth, std::int32_t deviceHeight, double scale) {
    EndShow();
    deviceWidth_ = std::max(deviceWidth, 0);
    deviceHeight_ = std::max(deviceHeight, 0);
    scale_ = scale;
    ticks_ = 0;
    PreviewParent = 0;  // a page has no preview pane
    scene_ = StartScene(*this, false);
}

void WebPlatform::EndShow() {
    if (!scene_) return;
    DestroyScene(*this, *scene_);
    scene_.reset();
}

void WebPlatform::Resize(std::int32_t deviceWidth, std::int32_t deviceHeight, double scale) {
    deviceWidth_ = std::max(deviceWidth, 0);
    deviceHeight_ = std::max(deviceHeight, 0);
    scale_ = scale;
    if (scene_) ApplySize(*scene_);
}

void WebPlatform::ApplySize(TForm1& scene) {
    Guard([&] {
        if (scene.Scale() != ClampScale(scale_)) scene.SetScale(scale_);
        scene.SetDeviceSize(deviceWidth_, deviceHeight_);
    });
}

void WebPlatform::CreateSceneWindow(TForm1& scene, std::int32_t /*previewParent*/) {
    // The canvas's pixels, at the device pixel ratio from the start: the creation sequence sees
    // the logical size.
    scene.SetPixelLayout(PixelLayout::Rgba);
    scene.SetScale(scale_);
    // The timers count from the window's making.
    const double now = emscripten_get_now();
    timer1_ = TimerState{now + scene.Timer1.Interval, scene.Timer1.Generation};
    timer2_ = TimerState{now + scene.Timer2.Interval, scene.Timer2.Generation};
}

// The canvas is the page's screen: maximized, the scene fills it.
void WebPlatform::ShowSceneMaximized(TForm1& scene) { ApplySize(scene); }

void WebPlatform::SetSceneBounds(TForm1& scene, std::int32_t, std::int32_t, std::int32_t width, std::int32_t height) {
    deviceWidth_ = std::max(width, 0);
    deviceHeight_ = std::max(height, 0);
    ApplySize(scene);
}

bool WebPlatform::FallsDue(TTimer& timer, TimerState& state, double now) {
    if (timer.Generation != state.generation) {  // a new interval restarts the count
        state.generation = timer.Generation;
        state.due = now + timer.Interval;
    }
    if (!timer.Enabled || timer.Interval == 0 || now < state.due) return false;
    // Ticks that fell due meanwhile (a hidden tab, a busy page) merge into this one: motion is
    // counted per tick, and a late tick is not made up.
    while (state.due <= now) state.due += timer.Interval;
    return true;
}

double WebPlatform::RunTimers(double nowMs) {
    if (!scene_) return nowMs + 1000;
    if (FallsDue(scene_->Timer1, timer1_, nowMs)) RunTimer1();
    if (scene_ && FallsDue(scene_->Timer2, timer2_, nowMs)) RunTimer2();
    double next = nowMs + 1000;
    if (!scene_) return next;
    for (const auto& [timer, state] : {std::pair{&scene_->Timer1, &timer1_}, std::pair{&scene_->Timer2, &timer2_}}) {
        if (timer->Generation != state->generation) return nowMs;  // restarts at the next look
        if (timer->Enabled && timer->Interval != 0) next = std::min(next, state->due);
    }
    return next;
}

void WebPlatform::RunTimer1() {
    if (!scene_) return;
    ++ticks_;
    Guard([&] { scene_->Timer1Timer(&scene_->Timer1); });
}

void WebPlatform::RunTimer2() {
    if (!scene_) return;
    Guard([&] { scene_->Timer2Timer(&scene_->Timer2); });
}

const std::vector<TRect>& WebPlatform::Present(bool whole) {
    presented_.clear();
    if (!scene_) return presented_;
    const std::int32_t w = scene_->DeviceWidth(), h = scene_->DeviceHeight();
    bool fresh = false;
    if (w != frameWidth_ || h != frameHeight_) {  // a new canvas size: a new frame
        frameWidth_ = w;
        frameHeight_ = h;
        frame_.reset(w > 0 && h > 0 ? new std::uint32_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)] : nullptr);
        fresh = true;
        whole = true;
    }
    if (!frame_) return presented_;
    if (fresh && scene_->Color() == clBlack) {
        // A canvas of a new size is black, as the sky is: only the sprites need drawing. The rest
        // of the new frame is composed when its areas next change, and its fresh memory is not
        // touched before the first frame shows (on some systems that costs more than all else).
        DirtyRegion& dirty = scene_->Sprites().Dirty();
        dirty.Clear();
        for (const auto& sprite : scene_->Sprites().Sprites()) dirty.Mark(sprite->DeviceBox());
        whole = false;
    }
    const TRect all{0, 0, w, h};
    for (const TRect& r : scene_->ComposeFrame(FrameBuffer{frame_.get(), w, h, static_cast<std::size_t>(w)}, whole)) {
        const TRect c = r.Intersection(all);
        if (!c.Empty()) presented_.push_back(c);
    }
    return presented_;
}

UtcTimeOfDay WebPlatform::UtcNow() {
    if (fixedClock_) return TimeOfDayFromMilliseconds(*fixedClock_);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    return UtcTimeOfDay{utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(now.tv_nsec / 1000000)};
}

// A page has no message boxes to stop a show for: the browser's console shows the text.
void WebPlatform::ShowMessage(const std::string& text) { emscripten_log(EM_LOG_WARN, "%s", text.c_str()); }

void WebPlatform::ShowHandlerError(const Exception& e) {
    emscripten_log(EM_LOG_ERROR, "%s", HandlerErrorText(e).c_str());
}

void WebPlatform::ReportUncaughtError(const Exception& e) {
    emscripten_log(EM_LOG_ERROR, "%s: %s", e.ClassName().c_str(), e.Message().c_str());
}

}  // namespace zerpo
