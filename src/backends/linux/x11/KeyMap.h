// SDL key events in the terms the core takes: Windows virtual-key codes and a shift state.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "forms/Forms.h"

namespace zerpo {

// The virtual-key code of a key; 0xFF (no mapping) for keys Windows has no code for.
std::uint16_t VirtualKeyOf(const SDL_Keysym& key);

// Modifier keys from SDL's state and buttons from a button mask.
TShiftState ShiftStateOf(Uint16 modifiers, Uint32 buttons);

}  // namespace zerpo
