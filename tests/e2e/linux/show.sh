# Show mode: the scene covers the primary screen in black above everything, draws no pointer,
# keeps out of the task bar, and ends by the input rules (a first movement stores the start
# point, a second ends the show, a key ends it, Tab and the buttons do not).
source "$(dirname "$0")/lib.sh"

covers_screen() {
    local file
    file=$(shot "$1")
    [[ $(count_colour "$file" ff00ff) == 0 ]]
}

# What the show must hide: a magenta window over the whole screen.
start_x
"$PROBE" window 0 0 1024 768 ff00ff >"$WORK/cover" &
BACKGROUND+=($!)
poll 5 test -s "$WORK/cover" || fail "no cover window"

# Without a window manager the program alone must size and place its window. Started without a
# session bus, it launches none (dbus-launch): the show has no use for a bus.
real_zerpo=$ZERPO
ZERPO=strace start_zerpo -f -qq -e trace=execve -o "$WORK/execs" env -u DBUS_SESSION_BUS_ADDRESS "$real_zerpo" /s
ZERPO=$real_zerpo
poll 10 has_child "$ZERPO_PID" || fail "strace started no program"
WINDOW_PID=$(cat "/proc/$ZERPO_PID/task/$ZERPO_PID/children")
WINDOW_PID=${WINDOW_PID%% *}
wait_window
[[ $(geometry "$WIN") == "0 0 1024 768" ]] || fail "bare X: geometry $(geometry "$WIN")"
poll 5 covers_screen bare || fail "bare X: the show does not cover the screen"
# Through the keyboard, not sent to the window: the show goes at the press, and a release sent
# after it to a window that is gone fails and leaves the key held, repeating into the next show.
xdotool key x
expect_exit 0
unset WINDOW_PID
grep -q "execve(\"$real_zerpo\"" "$WORK/execs" || fail "the trace missed the program: $(head -n3 "$WORK/execs")"
! grep -q dbus-launch "$WORK/execs" || fail "the show launched a session bus: $(grep dbus-launch "$WORK/execs")"
ok "covers the screen without a window manager, launching no session bus; a key ends it"

start_wm

# The show appears under the resting pointer; the first movement only stores the start point.
# Done first thing: the bottom-left corner is open sky (no cloud, no swimmer) for the first
# seconds of a show, and a movement over a sprite would not reach the scene.
pointer 60 700
start_zerpo /s
wait_window
pointer 90 720
settle
expect_running "the first movement ended the show"
pointer 130 740
expect_exit 0
ok "a first movement does not end it, a second one does"

start_zerpo /s
wait_window
[[ $(geometry "$WIN") == "0 0 1024 768" ]] || fail "geometry $(geometry "$WIN")"
state=$(prop "$WIN" _NET_WM_STATE)
for s in FULLSCREEN ABOVE SKIP_TASKBAR SKIP_PAGER; do
    [[ $state == *_NET_WM_STATE_$s* ]] || fail "_NET_WM_STATE lacks $s: $state"
done
[[ $(prop "$WIN" _NET_WM_NAME) == '"ZerpoSCR"' ]] || fail "caption $(prop "$WIN" _NET_WM_NAME)"
poll 5 covers_screen show || fail "the show does not cover the screen"
file=$SHOTS/$TEST_NAME-show.png
black=$(convert "$file" -fill white +opaque black -format '%[fx:1-mean]' info:)
awk -v b="$black" 'BEGIN { exit !(b >= 0.5) }' || fail "only $black of the screen is black"
ok "full screen, above, out of the task bar, covering the screen; $black of it black"

[[ $("$PROBE" cursor) == 0 ]] || fail "a pointer is drawn over the show"
ok "no pointer drawn"

xdotool key Tab
settle
expect_running "Tab ended the show"
xdotool click 1 click 3 click 4 click 5
settle
expect_running "a button or the wheel ended the show"
xdotool key x
expect_exit 0
ok "Tab, button presses and the wheel do not end it; a letter does"

for key in Escape F10 shift ctrl; do
    start_zerpo /s
    wait_window
    xdotool key "$key"
    expect_exit 0
done
ok "Escape, F10, Shift alone and Ctrl alone end it"
