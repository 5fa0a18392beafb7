// Starting SDL's video for a scene that reads keys, never text: without its D-Bus connections (the
// scene neither keeps the screen awake nor takes text input, which are all SDL wants the buses for,
// and without a session bus libdbus would first launch one, dbus-launch, tens of milliseconds) and
// without an input method server or compose table (Xlib's own method would read the locale's whole
// table, thousands of lines, for sequences nothing here composes).
#pragma once

namespace zerpo::x11 {

// SDL_InitSubSystem(SDL_INIT_VIDEO) with both bus addresses pointing nowhere, no input method
// server and an empty compose table for its duration; the environment is as it was afterwards.
// Returns SDL's result (0 on success).
int InitVideoForKeys();

}  // namespace zerpo::x11
