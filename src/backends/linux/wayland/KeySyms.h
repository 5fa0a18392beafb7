// Keys from xkbcommon in the terms the core takes: Windows virtual-key codes.
#pragma once
#include <cstdint>

namespace zerpo::wayland {

// The virtual-key code of a keysym as the layout produced it; 0xFF (no mapping) for keys Windows
// has no code for. Letters and digits follow the layout, as Windows' codes do.
std::uint16_t VirtualKeyOfKeysym(std::uint32_t keysym);

}  // namespace zerpo::wayland
