// The base of a form that shows sprites over a plain background: the properties its window layer
// reads back (colour, pointer shape, size, a close request), the routing of key and pointer events
// to its handlers and sprites, and its off-screen frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Compositor.h"
#include "Forms.h"
#include "PointerRouter.h"
#include "SpriteLayer.h"

namespace zerpo {

class TSpriteForm : public TObject {
public:
    TSpriteForm(std::int32_t designWidth, std::int32_t designHeight);

    // Properties the window layer reads back after every call into the form.
    std::string Caption;
    TCursor Cursor = crDefault;
    TWindowState WindowState = TWindowState::wsNormal;
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
    bool DoubleBuffered = false;
    std::int32_t Left = 0, Top = 0;

    TColor Color() const { return color_; }
    // A change of colour marks the whole scene for repainting.
    void SetColor(TColor color);

    std::int32_t Width() const { return layer_.Width(); }
    std::int32_t Height() const { return layer_.Height(); }
    // The window layer reports every change of the drawing area's size here.
    void SetSize(std::int32_t width, std::int32_t height);

    // Asks the message loop to end; the window stays as it is.
    void Close() { closeRequested_ = true; }
    bool CloseRequested() const { return closeRequested_; }

    // Events from the window layer, one at a time. Tab and Shift+Tab without Ctrl and Alt are
    // taken by focus navigation and never reach the form's key handler.
    void DispatchKeyDown(std::uint16_t key, TShiftState shift);
    void DispatchMouseMove(std::int32_t x, std::int32_t y, TShiftState shift);
    void DispatchMouseDown(TMouseButton button, std::int32_t x, std::int32_t y, TShiftState shift,
                           std::uint32_t timeMs);
    void DispatchMouseUp(TMouseButton button, std::int32_t x, std::int32_t y, TShiftState shift);

    PointerRouter& Router() { return router_; }
    SpriteLayer& Sprites() { return layer_; }
    const SpriteLayer& Sprites() const { return layer_; }

    // Recomposes what changed since the last frame; returns the rectangles to present.
    std::vector<TRect> ComposeFrame() { return compositor_.Compose(layer_, color_); }
    const Compositor& Frame() const { return compositor_; }

protected:
    virtual void KeyDownEvent(std::uint16_t& /*key*/, TShiftState /*shift*/) {}
    virtual void MouseMoveEvent(TShiftState /*shift*/, std::int32_t /*x*/, std::int32_t /*y*/) {}

private:
    SpriteLayer layer_;
    PointerRouter router_;
    Compositor compositor_;
    TColor color_ = clBlack;
    bool closeRequested_ = false;
};

}  // namespace zerpo
