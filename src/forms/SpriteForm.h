// The base of a form that shows sprites over a plain background: the properties its window layer
// reads (caption, colour, pointer shape, size, timers, a close request), the routing of key and pointer events
// to its handlers and sprites, and the composing of its frame. Its handlers see logical pixels; the
// window layer speaks device pixels, and the form's scale maps between the two.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Compositor.h"
#include "FrameBuffer.h"
#include "Forms.h"
#include "PointerRouter.h"
#include "SpriteLayer.h"

namespace zerpo {

class TSpriteForm : public TObject {
public:
    TSpriteForm(std::int32_t designWidth, std::int32_t designHeight);

    // Read by the window layer: the caption when it makes the window, the pointer shape after every
    // call into the form.
    std::string Caption;
    TCursor Cursor = crDefault;
    // Written by the form's handlers as its description has them; no window layer acts on these:
    // the entry shows the scene maximized, borderless and double-buffered in every case.
    TWindowState WindowState = TWindowState::wsNormal;
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
    bool DoubleBuffered = false;
    std::int32_t Left = 0, Top = 0;

    TColor Color() const { return color_; }
    // A change of colour marks the whole scene for repainting.
    void SetColor(TColor color);

    // The logical size: the device size over the scale, rounded.
    std::int32_t Width() const { return layer_.Width(); }
    std::int32_t Height() const { return layer_.Height(); }
    std::int32_t DeviceWidth() const { return layer_.DeviceWidth(); }
    std::int32_t DeviceHeight() const { return layer_.DeviceHeight(); }
    // The window layer reports every change of the drawing area's size here, in device pixels.
    void SetDeviceSize(std::int32_t width, std::int32_t height);
    // Device pixels to a logical one, from 1 to 4 (others are clamped into that range). The logical
    // size stays as it is; the device size becomes the logical size at the new scale.
    void SetScale(double scale);
    // A new drawing area at a scale that may be new too (the window moved to another screen): the
    // scale first, so that the size is read in the new logical pixels.
    void SetScaledDeviceSize(double scale, std::int32_t width, std::int32_t height);
    double Scale() const { return layer_.Scale(); }
    // The layout of the frames the window layer presents; Xrgb unless set.
    void SetPixelLayout(PixelLayout layout) { layer_.SetPixelLayout(layout); }

    // Asks the message loop to end; the window stays as it is.
    void Close() { closeRequested_ = true; }
    bool CloseRequested() const { return closeRequested_; }

    // Events from the window layer, one at a time, at device pixels of the form's drawing area. Tab
    // and Shift+Tab without Ctrl and Alt are taken by focus navigation and never reach the form's
    // key handler.
    void DispatchKeyDown(std::uint16_t key, TShiftState shift);
    void DispatchMouseMove(std::int32_t x, std::int32_t y, TShiftState shift);
    void DispatchMouseDown(TMouseButton button, std::int32_t x, std::int32_t y, TShiftState shift,
                           std::uint32_t timeMs);
    void DispatchMouseUp(TMouseButton button, std::int32_t x, std::int32_t y, TShiftState shift);
    // A movement over something that stands for the open sky but is not the form (a cover on
    // another monitor), at device pixels relative to the form's drawing area: straight to the
    // form's move handler, never to a sprite.
    void DispatchSkyMouseMove(std::int32_t x, std::int32_t y, TShiftState shift);

    // The form's timers in the order it registered them; the window layer runs them.
    const std::vector<TTimer*>& Timers() const { return timers_; }

    PointerRouter& Router() { return router_; }
    SpriteLayer& Sprites() { return layer_; }
    const SpriteLayer& Sprites() const { return layer_; }

    // Recomposes what changed since the last frame straight into the buffer the window layer
    // presents (all of it when `whole`: a new buffer, or lost content); returns the rectangles to
    // present.
    std::vector<TRect> ComposeFrame(const FrameBuffer& target, bool whole) {
        composed_ = true;
        return ComposeMarked(layer_, color_, target, whole);
    }
    // The first frame of a window the window system already shows in the form's colour: only the
    // sprites' boxes (see ComposeSpritesOverBackground).
    std::vector<TRect> ComposeSpritesOnly(const FrameBuffer& target) {
        composed_ = true;
        return ComposeSpritesOverBackground(layer_, color_, target);
    }
    // The same into a frame of the caller's own, sized to the device size first.
    std::vector<TRect> ComposeInto(FrameStore& store);

protected:
    // The pictures the sprites' DeferPicture left waiting, once the first frame has been composed
    // (and so sent, before the window layer's next timer); nothing before that, or once they are made.
    void MakeDeferredPicturesAfterFirstFrame() {
        if (composed_) layer_.MakeDeferredPictures();
    }

    // Lists a timer of the form's own (a member that lives as long as the form).
    void RegisterTimer(TTimer& timer) { timers_.push_back(&timer); }

    virtual void KeyDownEvent(std::uint16_t& /*key*/, TShiftState /*shift*/) {}
    virtual void MouseMoveEvent(TShiftState /*shift*/, std::int32_t /*x*/, std::int32_t /*y*/) {}

private:
    SpriteLayer layer_;
    PointerRouter router_;
    TColor color_ = clBlack;
    bool closeRequested_ = false;
    bool composed_ = false;
    std::vector<TTimer*> timers_;
};

}  // namespace zerpo
