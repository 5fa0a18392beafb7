// Event routing for a sprite form.
#include "SpriteForm.h"

#include "DeviceScale.h"

namespace zerpo {

TSpriteForm::TSpriteForm(std::int32_t designWidth, std::int32_t designHeight)
    : layer_(designWidth, designHeight), router_(layer_) {}

void TSpriteForm::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    layer_.Dirty().MarkAll();
}

void TSpriteForm::SetDeviceSize(std::int32_t width, std::int32_t height) {
    layer_.SetDevice(layer_.Scale(), width, height);
}

// The logical size stays: a window made at its design size is that many logical pixels at any scale,
// and the window layer reports its new device size afterwards anyway.
void TSpriteForm::SetScaledDeviceSize(double scale, std::int32_t width, std::int32_t height) {
    if (Scale() != ClampScale(scale)) SetScale(scale);
    SetDeviceSize(width, height);
}

void TSpriteForm::SetScale(double scale) {
    const double s = ClampScale(scale);
    layer_.SetDevice(s, ToDevice(Width(), s), ToDevice(Height(), s));
}

std::vector<TRect> TSpriteForm::ComposeInto(FrameStore& store) {
    const bool resized = store.Width() != DeviceWidth() || store.Height() != DeviceHeight();
    if (resized) store.Resize(DeviceWidth(), DeviceHeight());
    return ComposeFrame(store.Buffer(), resized);
}

void TSpriteForm::DispatchKeyDown(std::uint16_t key, TShiftState shift) {
    if (key == VK_TAB_CODE && (shift & (ssCtrl | ssAlt)) == 0) return;  // focus navigation takes it
    KeyDownEvent(key, shift);
}

void TSpriteForm::DispatchMouseMove(std::int32_t x, std::int32_t y, TShiftState shift) {
    if (router_.Move(x, y) == nullptr) DispatchSkyMouseMove(x, y, shift);
}

void TSpriteForm::DispatchSkyMouseMove(std::int32_t x, std::int32_t y, TShiftState shift) {
    MouseMoveEvent(shift, ToLogical(x, Scale()), ToLogical(y, Scale()));
}

void TSpriteForm::DispatchMouseDown(TMouseButton button, std::int32_t x, std::int32_t y, TShiftState /*shift*/,
                                    std::uint32_t timeMs) {
    router_.Press(button, x, y, timeMs);  // neither the form nor a sprite handles presses
}

void TSpriteForm::DispatchMouseUp(TMouseButton button, std::int32_t x, std::int32_t y, TShiftState /*shift*/) {
    TImage* clicked = nullptr;
    router_.Release(button, x, y, clicked);
    if (clicked != nullptr && clicked->OnClick) clicked->OnClick(clicked);
}

}  // namespace zerpo
