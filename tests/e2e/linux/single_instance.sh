# One instance per user: while one runs, every further start ends at once with status 0 and opens
# nothing; once it has ended, however it ended, the next start runs.
source "$(dirname "$0")/lib.sh"

start_x

start_zerpo /s
wait_window
first=$ZERPO_PID
before=$(xwininfo -root -children | grep -c '^     0x')
for args in /s /c "" /a "/p 1234" "/p abc"; do
    status=0
    # shellcheck disable=SC2086 # the arguments are words
    timeout 10 "$ZERPO" $args || status=$?
    ((status == 0)) || fail "'$args' while one runs: status $status"
    # Without any display: a start that touched one would fail.
    status=0
    # shellcheck disable=SC2086
    DISPLAY=:9999 timeout 10 "$ZERPO" $args || status=$?
    ((status == 0)) || fail "'$args' with no display while one runs: status $status"
done
[[ $(xwininfo -root -children | grep -c '^     0x') == "$before" ]] || fail "a second start opened a window"
running "$first" || fail "the first instance ended"
ok "further starts in every mode end at once with status 0 and open nothing"

# The lock goes with the process, even one that was killed.
kill -KILL "$first"
expect_exit 137
start_zerpo /s
wait_window
xdotool key x
expect_exit 0
ok "after the first instance was killed, a new start runs"

# The lock depends on nothing but the user: a start with another runtime folder, or with none,
# meets the one that runs, in either order.
other_run=$WORK/run-other
mkdir -m 700 "$other_run"
test_run=$XDG_RUNTIME_DIR
# runtime with|without: the runtime folder of the starts that follow.
runtime() {
    if [[ $1 == with ]]; then export XDG_RUNTIME_DIR=$other_run; else unset XDG_RUNTIME_DIR; fi
}
for order in "without with" "with without"; do
    read -r first_env second_env <<<"$order"
    runtime "$first_env"
    start_zerpo /s
    wait_window
    runtime "$second_env"
    status=0
    timeout 10 "$ZERPO" /s || status=$?
    ((status == 0)) || fail "a start $second_env XDG_RUNTIME_DIR while one $first_env it runs: status $status"
    [[ $(visible_windows | wc -l) == 1 ]] || fail "$order: two show windows"
    running "$ZERPO_PID" || fail "$order: the first instance ended"
    xdotool key x
    expect_exit 0
    ok "a start $second_env XDG_RUNTIME_DIR ends at once while one $first_env it runs"
done
export XDG_RUNTIME_DIR=$test_run

# Starts at the same moment, with and without a runtime folder: exactly one runs.
race=()
for i in 1 2 3 4; do
    if ((i % 2)); then runtime with; else runtime without; fi
    "$ZERPO" /s >"$WORK/race$i.out" 2>&1 &
    race+=($!)
    BACKGROUND+=($!)
done
export XDG_RUNTIME_DIR=$test_run
three_ended() {
    local pid ended=0
    for pid in "${race[@]}"; do not_running "$pid" && ((++ended)); done
    ((ended == 3))
}
poll 10 three_ended || fail "of four simultaneous starts, not three ended at once"
for pid in "${race[@]}"; do
    if running "$pid"; then
        ZERPO_PID=$pid WINDOW_PID=$pid
    else
        status=0
        wait "$pid" || status=$?
        ((status == 0)) || fail "a simultaneous start ended with status $status"
    fi
done
wait_window
xdotool key x
expect_exit 0
ok "of four simultaneous starts, one runs and three end with status 0"

# Any user can bind any abstract name: another user's socket on ours neither stops the show nor
# passes for one of ours, whether it listens or not.
if (($(id -u) == 0)); then
    for listens in 1 0; do
        setpriv --reuid=65534 --regid=65534 --clear-groups perl -MSocket -e '
            socket(my $s, AF_UNIX, SOCK_STREAM, 0) or die "socket: $!";
            bind($s, pack_sockaddr_un("\0" . $ARGV[0])) or die "bind: $!";
            if ($ARGV[1]) { listen($s, 5) or die "listen: $!" }
            $| = 1; print "bound\n"; sleep 60;' "EX_Mutex-$(id -u)" "$listens" >"$WORK/stranger$listens.out" &
        stranger=$!
        BACKGROUND+=("$stranger")
        # A file of its own: the job empties its file only once it runs, and the last one's
        # "bound" would let the show start before this socket exists.
        poll 5 grep -q bound "$WORK/stranger$listens.out" || fail "the other user's socket was not made"
        start_zerpo /s
        wait_window
        xdotool key x
        expect_exit 0
        kill "$stranger"
        wait "$stranger" 2>/dev/null || true  # its name is free only once it has gone
        ok "another user's socket on the name (listening: $listens) does not stop the show"
    done
else
    echo "skip - another user's socket on the name: needs root to be another user"
fi
