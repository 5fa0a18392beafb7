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

# Without $XDG_RUNTIME_DIR the lock lives in a private folder under /tmp.
fallback=/tmp/zerpo-$(id -u)
if flock -n "$fallback/EX_Mutex" true 2>/dev/null || [[ ! -e $fallback/EX_Mutex ]]; then
    unset XDG_RUNTIME_DIR
    start_zerpo /s
    wait_window
    [[ -d $fallback && $(stat -c %a "$fallback") == 700 ]] || fail "$fallback is not a private folder"
    status=0
    timeout 10 "$ZERPO" /s || status=$?
    ((status == 0)) || fail "second start with the /tmp lock: status $status"
    [[ $(visible_windows | wc -l) == 1 ]] || fail "two show windows"
    xdotool key x
    expect_exit 0
    ok "without XDG_RUNTIME_DIR the lock in $fallback keeps a single instance"
else
    echo "skip - $fallback/EX_Mutex is held by a zerpo outside this test"
fi
