// A trace of the start-up phases on standard error, for finding where the time to the first frame
// goes: enabled by ZERPO_TRACE_START=1, one line a phase, with the monotonic clock in milliseconds.
#pragma once

namespace zerpo {

// Prints "zerpo start: <monotonic ms> +<ms since the first phase> <phase>" when the trace is on;
// nothing otherwise. Safe to call from any thread.
void TraceStart(const char* phase);

// TraceStart("first frame sent") the first time only: the window layers call it after every frame.
void TraceFirstFrame();

}  // namespace zerpo
