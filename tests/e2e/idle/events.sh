# The watcher's event log ($ZERPO_IDLE_LOG, here $IDLE_LOG) as the tests read it, what they check
# of its processes (ZERPO_PID), and the scenario every suite runs (idle_scenario). Sourced by lib.sh
# and sway.sh after their suite's helpers.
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

# The scenario every session's suite runs on a watcher started with 2 s: the show after the idle
# time, a key ends it; the next idle time starts it again, one show at a time; what keeps the session
# awake holds it off, and once that ends the show comes (awake_round). NAME names the idle signal in
# the lines. Each suite defines:
#   end_show      waits for the show's picture, presses a key, expects the show's end with status 0
#   keep_awake    starts what keeps the session awake and waits until it holds; sets AWAKE (what
#                 it is, for the lines) and KEEPER (its process, if one)
#   let_sleep     ends it (default: stop_processes "$KEEPER")
# and may define first_show (checks on the first show before its key) and between_shows (run
# after the first show's end, while the watcher waits for the next idle time).
idle_scenario() {
    local name=$1
    wait_event 'show started' 1 10
    one_show_at_most
    if declare -F first_show >/dev/null; then first_show; fi
    end_show
    ok "$name started the show after 2 s idle; a key ended it with status 0"
    if declare -F between_shows >/dev/null; then between_shows; fi
    wait_event 'show started' 2 10
    for _ in 1 2 3 4; do one_show_at_most; sleep 1; done
    [[ $(count_event 'show started') == 2 ]] || fail "shows started while one ran: $(events | paste -sd, -)"
    end_show
    ok "the next idle time started it again, one show at a time"
    awake_round
}

# awake_round: no show for 6 s while keep_awake's hold lasts, the watcher asleep meanwhile; the
# show once let_sleep has ended it, ended by a key.
awake_round() {
    local shown ticks
    shown=$(count_event 'show started')
    keep_awake
    ticks=$(cpu_ticks)
    sleep 6
    [[ $(count_event 'show started') == "$shown" ]] || fail "a show started while $AWAKE"
    # Asleep while nothing happens: a busy loop would spend most of these 6 s.
    (($(cpu_ticks) - ticks < 100)) || fail "the watcher spent $(($(cpu_ticks) - ticks)) ticks of CPU in 6 quiet seconds"
    if declare -F let_sleep >/dev/null; then let_sleep; else stop_processes "$KEEPER"; fi
    wait_event 'show started' $((shown + 1)) 10
    end_show
    ok "no show while $AWAKE; it came once that ended"
}
