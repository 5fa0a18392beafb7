# The wall clock the tests stop, written once for every suite. At midnight UTC every reseed from the
# clock gives seed 0, so a show started on it is zerpo-sim's "create W H 0", and the minute timer's
# first choice is dash 4. faketime leaves the monotonic clock, and with it every timer, running.
# AT_MIDNIGHT is the command that runs the rest on that clock.
FROZEN_DATE='2026-01-01 00:00:00'
AT_MIDNIGHT=(env FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "$FROZEN_DATE")
