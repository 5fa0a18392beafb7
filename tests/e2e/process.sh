# The end-to-end suites' shared helpers: a network namespace of the test's own, waiting on the
# program under test (polling, its process state and its exit status), ending what a test started,
# and a report when a test stalls. Sourced by suite.sh, which gives `fail`; the suites' libs set
# ZERPO_PID and list what they start in BACKGROUND.

ok() { echo "ok - $*"; }

# own_network_namespace ARGS...: runs the test again, with its arguments, in a network namespace of
# its own. The single-instance lock is an abstract socket named after the user, and such names
# belong to a network namespace: tests running side by side (or a zerpo the user runs) do not meet.
# Where no namespace can be made, tests must take turns.
own_network_namespace() {
    [[ -z ${ZERPO_E2E_NETNS:-} ]] || return 0
    export ZERPO_E2E_NETNS=1
    local unshare
    for unshare in "unshare --net" "unshare --user --map-current-user --net"; do
        # shellcheck disable=SC2086 # the command's words
        if $unshare true 2>/dev/null; then exec $unshare -- bash "$0" "$@"; fi
    done
}

# poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after SECONDS, however
# long each run of COMMAND takes (a screenshot of a large screen takes a while).
poll() {
    local deadline=$(($(date +%s%N) / 1000000 + $1 * 1000))
    shift
    until "$@" >/dev/null 2>&1; do
        (($(date +%s%N) / 1000000 < deadline)) || return 1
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

# stop_processes PID...: ends these processes, in this order. A program showing a box may not end
# on SIGTERM, so what still runs after two seconds is killed; the wait is for these alone, so that a
# process the test did not name cannot hold the test.
stop_processes() {
    local i pid
    for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
    for i in {1..20}; do
        for pid in "$@"; do running "$pid" && break; done
        running "$pid" || break
        sleep 0.1
    done
    for pid in "$@"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "$@"; do wait "$pid" 2>/dev/null || true; done
}

# stop_background: ends what the test started, last first.
stop_background() {
    local i reversed=()
    for ((i = ${#BACKGROUND[@]} - 1; i >= 0; i--)); do reversed+=("${BACKGROUND[i]}"); done
    ((${#reversed[@]} == 0)) || stop_processes "${reversed[@]}"
}

# descendants PID: the processes under PID, one number a line.
descendants() {
    ps -e -o pid=,ppid= | awk -v root="$1" '
        { parent[$1] = $2 }
        END { for (p in parent) { q = p; while (q in parent && q != root && q > 1) q = parent[q]; if (q == root && p != root) print p } }'
}

# watch_for_stall: a test that runs far longer than any does says, before ctest's timeout ends it
# without a word, what it was waiting on: from 100 s on, every 30 s, its processes and where each
# sleeps in the kernel.
watch_for_stall() {
    local test_pid=$$
    (
        sleep 100 >/dev/null 2>&1
        while :; do
            echo "STALLED? $(date +%T) the test still runs; its processes:" >&2
            ps -o pid,ppid,stat,etime,wchan:24,args -p "$(descendants "$test_pid" | paste -sd, -)" >&2 || true
            sleep 30 >/dev/null 2>&1
        done
    ) &
    BACKGROUND+=($!)
}
