// How the watcher reports a show that failed, from the status waitpid gives.
#pragma once
#include <string>

namespace zerpo::idle {

// The line for a show that failed (a non-zero status or a signal), "" for one that ended well.
std::string ShowFailureText(int status);

}  // namespace zerpo::idle
