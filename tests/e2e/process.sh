# The end-to-end suites' shared helpers for waiting on the program under test: polling, its process
# state and its exit status. Sourced by tests/e2e/linux/lib.sh and tests/e2e/wayland/lib.sh, which
# give `fail` and set ZERPO_PID.

ok() { echo "ok - $*"; }

# poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after SECONDS.
poll() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    until "$@" >/dev/null 2>&1; do
        ((--tries > 0)) || return 1
        sleep 0.1
    done
}

# A time for the program to react to input that must not end it. What is checked afterwards is
# that it still runs, never how fast anything happened.
settle() { sleep 0.5; }

has_child() { [[ -n $(cat "/proc/$1/task/$1/children" 2>/dev/null) ]]; }

# Alive and not yet a zombie.
running() { [[ -r /proc/$1/stat ]] && [[ $(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) != Z ]]; }
not_running() { ! running "$1"; }

# expect_exit STATUS [SECONDS]: the program ends within SECONDS with STATUS.
expect_exit() {
    local expected=$1 seconds=${2:-10} status=0
    poll "$seconds" not_running "$ZERPO_PID" || fail "zerpo did not end (expected status $expected)"
    wait "$ZERPO_PID" || status=$?
    ((status == expected)) || fail "exit status $status, expected $expected"
}
expect_running() { running "$ZERPO_PID" || fail "zerpo ended: $*"; }
