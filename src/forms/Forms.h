// Small value types of the form framework: colours, pointer shapes, modifier states, key codes,
// window states and timers, as the scene and its window layer exchange them.
#pragma once
#include <cstdint>
#include <functional>

namespace zerpo {

// The root of the framework's objects; handlers take their sender as one.
class TObject {
public:
    virtual ~TObject() = default;
};

// 0x00RRGGBB.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clNavy = 0x000080;  // red 0, green 0, blue 128

// Pointer shape over a form: the standard arrow, or none drawn.
using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;

// Modifier keys and buttons held, as a bit set.
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16,
                             ssMiddle = 32, ssDouble = 64;

// Key codes are the Windows virtual-key codes, whatever the window system.
inline constexpr std::uint16_t VK_TAB_CODE = 0x09;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// A message timer as the window layer runs it: the layer restarts its count whenever
// `Generation` differs from the one it last saw, and calls `OnTimer` with the timer as sender each
// time the count runs out.
struct TTimer : TObject {
    std::uint32_t Interval = 0;
    bool Enabled = true;
    std::uint32_t Generation = 0;
    std::function<void(TObject* sender)> OnTimer;

    void SetInterval(std::uint32_t ms) {
        Interval = ms;
        ++Generation;
    }
};

}  // namespace zerpo
