# Preview mode: the scene sits in the host's pane (a window made by the test) at its top-left
# corner with its size, lets input through to the host and ignores it, and ends with status 0
# when the host destroys the pane or is killed. (/p 0 names no window: see errors.sh.)
source "$(dirname "$0")/lib.sh"

start_x
start_wm

# start_host: a host dialog with a navy 152 x 112 pane at 20, 20; sets HOST_OUT, HOST_PID, PANE.
start_host() {
    HOST_OUT=$WORK/host$1.out
    "$PROBE" host 000080 20 20 152 112 >"$HOST_OUT" &
    HOST_PID=$!
    BACKGROUND+=("$HOST_PID")
    poll 5 test -s "$HOST_OUT" || fail "no host window"
    read -r HOST PANE <"$HOST_OUT"
    # openbox moves the window into its frame when it takes it on: read places after that.
    poll 5 host_managed || fail "openbox did not take on the host window"
}

host_managed() { framed "$HOST"; }

pane_has_scene() { xwininfo -id "$PANE" -children | grep -q '"ZerpoSCR": ()  152x112+0+0'; }
pane_covered() {
    local file
    file=$(shot pane)
    [[ $(count_colour "$file" 000080 "152x112+$PANE_X+$PANE_Y") == 0 ]]
}

start_host 1
start_zerpo /p "$PANE"
poll 10 pane_has_scene || fail "no scene window in the pane: $(xwininfo -id "$PANE" -children)"
read -r PANE_X PANE_Y _ _ < <(geometry "$PANE")
poll 5 pane_covered || fail "the scene does not cover the pane"
[[ -z $(visible_windows) ]] || fail "a top-level window besides the pane"
ok "a 152 x 112 child of the pane at 0, 0 covering it (see $SHOTS/$TEST_NAME-pane.png)"

pointer $((PANE_X + 70)) $((PANE_Y + 50))
xdotool click 1
poll 5 grep -q '^press 70 50$' "$HOST_OUT" || fail "the host's pane did not get the press: $(cat "$HOST_OUT")"
pointer $((PANE_X + 100)) $((PANE_Y + 80))
pointer $((PANE_X + 10)) $((PANE_Y + 10))
xdotool click 3 key a Escape Return
settle
expect_running "input ended the preview"
ok "keys, movements and clicks do not end it; presses reach the host"

kill -USR1 "$HOST_PID"
expect_exit 0
ok "ends with status 0 when the host destroys the pane"
kill "$HOST_PID"

# The handle in hexadecimal, and a new start once the last one is gone.
start_host 2
start_zerpo /p "$(printf '0x%X' "$PANE")"
poll 10 pane_has_scene || fail "0x form: no scene window in the pane"
kill -USR1 "$HOST_PID"
expect_exit 0
ok "/p 0x... finds the same pane"

# A host killed outright: the X server destroys its windows, the pane and the scene in it.
start_host 3
start_zerpo /p "$PANE"
poll 10 pane_has_scene || fail "no scene window in the third host's pane"
kill -KILL "$HOST_PID"
expect_exit 0
ok "ends with status 0 when the host is killed"
