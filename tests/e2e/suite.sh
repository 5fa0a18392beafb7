# The start of every suite's lib, written once: strict mode, process.sh's helpers, a network namespace
# of the test's own (the single-instance lock's and the X servers' abstract sockets live there), the
# test's name, the frozen wall clock, and the one `cleanup` (at exit) and
# `fail`. Sourced first by linux/lib.sh and session.sh (for wayland/ and nested/) with the test's
# arguments. A suite adds what its cleanup and its failure report need with
#   CLEANUP_FIRST+=(FUNCTION)  run at exit before the test's background processes are stopped
#   CLEANUP_LAST+=(FUNCTION)   run after they are, before the test's folder is removed
#   FAIL_DETAILS+=(FUNCTION)   prints (to standard error) what explains a failure
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/process.sh"
own_network_namespace "$@"
source "$(dirname "${BASH_SOURCE[0]}")/frozen-clock.sh"

TEST_NAME=$(basename "$0" .sh)
BACKGROUND=()
CLEANUP_FIRST=()
CLEANUP_LAST=()
FAIL_DETAILS=()

# cleanup: ends what the test started, removes its folder and says PASS or FAIL with the status the
# test ends with (the status at the call: a test's own EXIT trap may call it after a step of its own).
cleanup() {
    local status=$? step
    for step in "${CLEANUP_FIRST[@]}"; do "$step" || true; done
    stop_background
    for step in "${CLEANUP_LAST[@]}"; do "$step" || true; done
    [[ -n ${WORK:-} ]] && rm -rf "$WORK"
    if ((status == 0)); then echo "PASS $TEST_NAME"; else echo "FAIL $TEST_NAME (screenshots in ${SHOTS:-?})"; fi
    exit "$status"
}
trap cleanup EXIT

# fail MESSAGE: the failure, with the program's last words and the suite's details, and the end.
fail() {
    local step
    echo "FAIL: $*" >&2
    [[ -s ${WORK:-}/zerpo.out ]] && grep -v '^\[' "$WORK/zerpo.out" | tail -n 20 | sed 's/^/  zerpo: /' >&2 || true
    for step in "${FAIL_DETAILS[@]}"; do "$step" >&2 || true; done
    exit 1
}
