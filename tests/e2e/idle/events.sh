# The watcher's event log ($ZERPO_IDLE_LOG, here $IDLE_LOG) as the tests read it, and what they
# check of its processes (ZERPO_PID). Sourced by lib.sh and sway.sh after their suite's helpers.
# The watcher's events: "source NAME", "idle", "active", "inhibited", "show started PID",
# "show ended STATUS", "session gone", "signal".
events() { cat "$IDLE_LOG"; }
count_event() { grep -c "^$1" "$IDLE_LOG" || true; }
has_events() { (($(count_event "$1") >= $2)); }
# wait_event PATTERN COUNT SECONDS: the COUNTth such event comes within SECONDS.
wait_event() {
    poll "$3" has_events "$1" "$2" || fail "no $2. '$1' within $3 s; the watcher's events: $(events | paste -sd, -)"
}
# The show the watcher started last.
show_pid() { sed -n 's/^show started //p' "$IDLE_LOG" | tail -n1; }

# The watcher's processes below it: never more than one show.
one_show_at_most() {
    local children
    children=$(cat /proc/"$ZERPO_PID"/task/*/children 2>/dev/null | wc -w)
    ((children <= 1)) || fail "the watcher runs $children programs: $(cat /proc/"$ZERPO_PID"/task/*/children)"
}

# The watcher's CPU time in clock ticks (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$ZERPO_PID/stat"; }

# key_ends_show COMMAND...: once the show has settled, the key COMMAND presses ends it, with status 0
# in the watcher's log.
key_ends_show() {
    local ended
    settle
    ended=$(count_event 'show ended')
    "$@"
    wait_event 'show ended' $((ended + 1)) 10
    [[ $(sed -n 's/^show ended //p' "$IDLE_LOG" | tail -n1) == 0 ]] || fail "the show ended: $(tail -n1 "$IDLE_LOG")"
}
