// The one way a window layer calls into a form: an error a handler raises is reported (an error
// box, a line on standard error) and goes no further, since nothing may unwind through the window
// system's own frames (GTK's C code, a window procedure) and the loop goes on.
#pragma once
#include <functional>

#include "Exceptions.h"

namespace zerpo {

using ErrorReport = std::function<void(const Exception&)>;

// Runs `call`; an error it raises is reported (std::exception and unknown errors as an Exception too)
// and goes no further. False when one was raised.
bool GuardedCall(const ErrorReport& report, const std::function<void()>& call) noexcept;

}  // namespace zerpo
