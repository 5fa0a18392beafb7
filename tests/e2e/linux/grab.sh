# The show keeps its keys without grabs: a window another program opens behind it (which the
# window manager gives the focus) gets no key, as the show takes the focus back, and one put above
# it goes under it again; a window no window manager handles stays above. Every key ends the show.
# Two shows on one display (two users): the second gets the keys once the first has ended. The
# preview takes nothing.
source "$(dirname "$0")/lib.sh"

start_x
start_wm

# xmessage ends on Return (its default button).
start_message() {
    xmessage -center -default okay "behind the show" >"$WORK/xmessage.out" 2>&1 &
    MESSAGE_PID=$!
    BACKGROUND+=("$MESSAGE_PID")
    poll 10 has_message || fail "xmessage did not appear"
}
# xmessage names no process on its window; it is the only one of its class.
message_window() { xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1; }
has_message() { [[ -n $(message_window) ]]; }

# key | what it is
for key in Return a; do
    start_zerpo /s
    wait_window
    settle
    start_message
    settle
    xdotool key "$key"
    expect_exit 0 5
    running "$MESSAGE_PID" || fail "$key reached the window behind the show: xmessage ended"
    ok "/s with a window opened behind it: $key ends the show and not the window"
    kill "$MESSAGE_PID"
    wait "$MESSAGE_PID" || true
done

# Two users' shows on one display (each in a network namespace of its own, so that neither lock
# sees the other): whichever holds the keyboard ends on the first key, the other takes it and ends
# on the next; the window behind them gets neither.
start_zerpo /s
wait_window
FIRST_PID=$ZERPO_PID
unshare --net -- "$ZERPO" /s >"$WORK/second.out" 2>&1 &
SECOND_PID=$!
BACKGROUND+=("$SECOND_PID")
shows() { xwininfo -root -tree | grep -cF '"ZerpoSCR"' || true; }
poll 10 eval '(($(shows) == 2))' || fail "the second show did not appear: $(cat "$WORK/second.out")"
settle
start_message
settle
xdotool key Return
poll 5 eval 'not_running $FIRST_PID || not_running $SECOND_PID' || fail "the first key ended neither show"
settle
running "$FIRST_PID" && running "$SECOND_PID" && fail "the first key ended both shows"
running "$MESSAGE_PID" || fail "the first key reached the window behind the shows"
xdotool key Return
poll 5 eval 'not_running $FIRST_PID && not_running $SECOND_PID' || fail "the second key did not end the other show"
running "$MESSAGE_PID" || fail "the second key reached the window behind the show"
wait "$FIRST_PID" || fail "the first show's status: $?"
wait "$SECOND_PID" || fail "the second show's status: $?"
ok "two shows: each key ends one, none reaches the window behind them"
kill "$MESSAGE_PID"
wait "$MESSAGE_PID" || true

# A window of another program put above the show ("always on top"): the show comes back over it,
# and a click at its place reaches the show only. The pointer rests there from the start: a
# movement would end the show.
pointer 200 200
start_zerpo /s
wait_window
settle
"$PROBE" host 00FF00 0 0 400 300 >"$WORK/host.out" &
BACKGROUND+=("$!")
poll 10 grep -q . "$WORK/host.out" || fail "no window of another program"
read -r host _ <"$WORK/host.out"
"$PROBE" above "$host"
green() { pixels 100 100 400 300 00FF00 | cut -d' ' -f1; }
poll 5 eval '(($(green) == 0))' || fail "the show did not come back over a window above it"
"$PROBE" click 200 200
"$PROBE" click 200 200
settle
! grep -q press "$WORK/host.out" || fail "a click reached the window above the show: $(cat "$WORK/host.out")"
expect_running "after clicks"
xdotool key space
expect_exit 0 5
ok "/s: a window put above the show goes under it again; clicks do not reach it"

# A window that no window manager handles (override-redirect, as lockers, menus and notifications
# make theirs) stays above the show: the show never raises over it.
start_zerpo /s
wait_window
settle
"$PROBE" overlay 100 100 300 300 00FF00 >"$WORK/overlay.out" &
OVERLAY_PID=$!
BACKGROUND+=("$OVERLAY_PID")
poll 10 grep -q . "$WORK/overlay.out" || fail "no override-redirect window"
sleep 1
[[ $(pixels 100 100 300 300 00FF00 | cut -d' ' -f1) == 90000 ]] || fail "the show came over an override-redirect window"
expect_running "under an override-redirect window"
kill "$OVERLAY_PID"
xdotool key space
expect_exit 0 5
ok "/s: an override-redirect window stays above the show"

# The preview takes neither: the host keeps its keys.
start_message
"$PROBE" host 000080 10 10 200 150 >"$WORK/pane.out" &
BACKGROUND+=("$!")
poll 10 grep -q . "$WORK/pane.out" || fail "no host window"
read -r _ pane <"$WORK/pane.out"
start_zerpo /p "$pane"
pane_has_scene() { xwininfo -id "$pane" -children | grep -q '"ZerpoSCR"'; }
poll 10 pane_has_scene || fail "no preview in the pane"
settle
xdotool windowactivate --sync "$(message_window)" key Return
poll 5 not_running "$MESSAGE_PID" || fail "the preview kept the key from the window that has the focus"
expect_running "the preview after a key to another window"
kill "$ZERPO_PID"
expect_exit 0 5
ok "/p: keys go to the window with the focus"
