// The functions the page's script calls: one show's life, the browser's events, the timers and the
// frame. Pointer positions are device pixels in the canvas; the page keeps the canvas at the
// window's size in device pixels.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>

#include "WebPlatform.h"

using zerpo::TShiftState;

namespace {

zerpo::WebPlatform platform;

// The page's modifier bits (1 Shift, 2 Alt, 4 Ctrl) and DOM buttons mask (1 left, 2 right,
// 4 middle) as the form's shift state.
TShiftState ShiftState(int modifiers, int buttons) {
    TShiftState state = static_cast<TShiftState>(modifiers & (zerpo::ssShift | zerpo::ssAlt | zerpo::ssCtrl));
    if (buttons & 1) state |= zerpo::ssLeft;
    if (buttons & 2) state |= zerpo::ssRight;
    if (buttons & 4) state |= zerpo::ssMiddle;
    return state;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void zerpo_start(int width, int height, double scale) { platform.StartShow(width, height, scale); }
EMSCRIPTEN_KEEPALIVE void zerpo_end() { platform.EndShow(); }
EMSCRIPTEN_KEEPALIVE void zerpo_resize(int width, int height, double scale) { platform.Resize(width, height, scale); }

// A test's clock: whole milliseconds after UTC midnight. Anything else (below 0 on purpose, NaN,
// a fraction, a day or more) runs the browser's own; returns whether the clock was fixed.
EMSCRIPTEN_KEEPALIVE int zerpo_fix_clock(double ms) {
    constexpr double kDayMs = 86400000.0;
    const bool whole = ms >= 0 && ms < kDayMs && std::floor(ms) == ms;  // false for NaN
    platform.FixClock(whole ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(ms)) : std::nullopt);
    return whole ? 1 : 0;
}

// Key codes are the browser's keyCode, which are the Windows virtual-key codes the form takes.
EMSCRIPTEN_KEEPALIVE void zerpo_key(int code, int modifiers, int buttons) {
    if (zerpo::TForm1* scene = platform.Scene()) {
        platform.Guard([&] { scene->DispatchKeyDown(static_cast<std::uint16_t>(code), ShiftState(modifiers, buttons)); });
    }
}

// kind: 0 move, 1 press, 2 release; button: the DOM's (0 left, 1 middle, 2 right).
EMSCRIPTEN_KEEPALIVE void zerpo_pointer(int kind, int x, int y, int button, int modifiers, int buttons, double timeMs) {
    zerpo::TForm1* scene = platform.Scene();
    if (scene == nullptr) return;
    const TShiftState shift = ShiftState(modifiers, buttons);
    if (kind == 0) {
        platform.Guard([&] { scene->DispatchMouseMove(x, y, shift); });
        return;
    }
    if (button < 0 || button > 2) return;  // back, forward, pen erasers: nothing
    const zerpo::TMouseButton b = button == 0 ? zerpo::TMouseButton::mbLeft
                                  : button == 1 ? zerpo::TMouseButton::mbMiddle
                                                : zerpo::TMouseButton::mbRight;
    if (kind == 1) {
        platform.Guard([&] { scene->DispatchMouseDown(b, x, y, shift, static_cast<std::uint32_t>(timeMs)); });
    } else {
        platform.Guard([&] { scene->DispatchMouseUp(b, x, y, shift); });
    }
}

EMSCRIPTEN_KEEPALIVE double zerpo_run_timers(double nowMs) { return platform.RunTimers(nowMs); }
// A test's drive: the handler of the scene's index-th timer at once (0 the tick, 1 the dash chooser).
EMSCRIPTEN_KEEPALIVE void zerpo_fire_timer(int index) {
    if (index >= 0) platform.FireTimer(static_cast<std::size_t>(index));
}
EMSCRIPTEN_KEEPALIVE double zerpo_ticks() { return static_cast<double>(platform.Ticks()); }

// What the page shows after each call: whether the show asked to end, the pointer, the colour.
EMSCRIPTEN_KEEPALIVE int zerpo_closed() { return platform.Scene() == nullptr || platform.Scene()->CloseRequested(); }
EMSCRIPTEN_KEEPALIVE int zerpo_cursor_hidden() {
    return platform.Scene() != nullptr && platform.Scene()->Cursor == zerpo::crNone;
}
EMSCRIPTEN_KEEPALIVE unsigned zerpo_color() { return platform.Scene() ? platform.Scene()->Color() : 0; }

// Composes and returns the number of rectangles to put; each is four int32 (left, top, right, bottom)
// from zerpo_rects(). The frame's pixels are at zerpo_frame(), zerpo_frame_width() x
// zerpo_frame_height(), bytes R, G, B, 255.
EMSCRIPTEN_KEEPALIVE int zerpo_present(int whole) {
    return static_cast<int>(platform.Present(whole != 0).size());
}
EMSCRIPTEN_KEEPALIVE const zerpo::TRect* zerpo_rects() { return platform.Presented().data(); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zerpo_frame() { return platform.FramePixels(); }
EMSCRIPTEN_KEEPALIVE int zerpo_frame_width() { return platform.FrameWidth(); }
EMSCRIPTEN_KEEPALIVE int zerpo_frame_height() { return platform.FrameHeight(); }

}  // extern "C"
