// SIGTERM and SIGINT end every mode the same way, whatever loop waits when they come (the shows',
// the watcher's, or a dialog's while it waits: a logout must not wait for a box nobody sees).
#pragma once

namespace zerpo::termination {

// Puts the handler in place for SIGTERM and SIGINT; once is enough, later calls do nothing.
// Called before SDL starts, which then leaves the handler as it is (SDL keeps a handler it finds).
void Install();

// Whether either signal came since Install.
bool Requested();

// A descriptor that becomes readable when either signal comes and stays so, for a loop that
// waits on descriptors; -1 before Install.
int WatchFd();

}  // namespace zerpo::termination
