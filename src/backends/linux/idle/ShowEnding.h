// Ending the show the watcher started: asked first, then forced, so that the watcher's own end
// never waits on a show that hangs.
#pragma once
#include <sys/types.h>

namespace zerpo::idle {

// SIGTERM, up to `graceMs` for the show to go, then SIGKILL; reaps it either way. Signals that
// arrive meanwhile neither cut the wait short nor make it longer.
void EndShowProcess(pid_t pid, int graceMs);

}  // namespace zerpo::idle
