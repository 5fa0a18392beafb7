// Starting SDL's video without its D-Bus connections: the scene neither keeps the screen awake nor
// takes text input, which are all SDL wants the buses for, and without a session bus libdbus would
// first launch one (dbus-launch), which costs the show's start tens of milliseconds.
#pragma once

namespace zerpo::x11 {

// SDL_InitSubSystem(SDL_INIT_VIDEO) with both bus addresses pointing nowhere for its duration; the
// environment is as it was afterwards. Returns SDL's result (0 on success).
int InitVideoWithoutBuses();

}  // namespace zerpo::x11
