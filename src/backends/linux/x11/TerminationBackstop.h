// The last word of SIGTERM and SIGINT in the X11 modes: the loop ends the mode when either comes,
// but a request to the X server waits for its answer as long as another client holds the server
// (a locker retrying its grabs, a stuck window manager), and that wait cannot be cut short. A
// thread watches the termination pipe and ends the process with status 0 when the loop has not
// ended it shortly after the signal.
#pragma once

namespace zerpo::x11 {

// Starts the watch once; later calls do nothing. Needs termination::Install first.
void StartTerminationBackstop();

}  // namespace zerpo::x11
