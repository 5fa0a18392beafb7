// The scene's platform on a web page: the show's life, its timers on the page's clock, and its frame in
// the canvas's pixel layout.
#include "WebPlatform.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "forms/Clock.h"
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
    timers_.reset();
    scene_.reset();
}

void WebPlatform::Resize(std::int32_t deviceWidth, std::int32_t deviceHeight, double scale) {
    deviceWidth_ = std::max(deviceWidth, 0);
    deviceHeight_ = std::max(deviceHeight, 0);
    scale_ = scale;
    if (scene_) ApplySize(*scene_);
}

void WebPlatform::ApplySize(TForm1& scene) {
    Guard([&] { scene.SetScaledDeviceSize(scale_, deviceWidth_, deviceHeight_); });
}

void WebPlatform::CreateSceneWindow(TForm1& scene, std::int32_t /*previewParent*/) {
    // The canvas's pixels, at the device pixel ratio from the start: the creation sequence sees
    // the logical size.
    scene.SetPixelLayout(PixelLayout::Rgba);
    scene.SetScale(scale_);
    // The timers count from the window's making.
    timers_ = std::make_unique<TimerSchedule>(scene);
    timers_->Start(static_cast<std::uint64_t>(emscripten_get_now()));
}

// The canvas is the page's screen: maximized, the scene fills it.
void WebPlatform::ShowSceneMaximized(TForm1& scene) { ApplySize(scene); }

void WebPlatform::SetSceneBounds(TForm1& scene, std::int32_t, std::int32_t, std::int32_t width, std::int32_t height) {
    deviceWidth_ = std::max(width, 0);
    deviceHeight_ = std::max(height, 0);
    ApplySize(scene);
}

double WebPlatform::RunTimers(double nowMs) {
    if (!timers_) return nowMs + TimerSchedule::kIdleCapMs;
    const auto now = static_cast<std::uint64_t>(std::max(nowMs, 0.0));
    const std::uint64_t next = timers_->RunDue(now, [this](const Exception& e) { ShowHandlerError(e); });
    CountTicks();
    return static_cast<double>(next);
}

void WebPlatform::FireTimer(std::size_t index) {
    if (!timers_) return;
    timers_->Fire(index, [this](const Exception& e) { ShowHandlerError(e); });
    CountTicks();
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
    return SystemUtcNow();
}

// A page has no message boxes to stop a show for: the browser's console shows the text.
void WebPlatform::ShowHandlerError(const Exception& e) {
    emscripten_log(EM_LOG_ERROR, "%s", HandlerErrorText(e).c_str());
}

}  // namespace zerpo
