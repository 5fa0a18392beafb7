# The hack in a window it is given: --window-id (decimal or hex, one dash or two) and
# $XSCREENSAVER_WINDOW (also with --root) put the scene in a child that covers the window; it
# follows the window's size with the sprites spread over the new size; SIGTERM and SIGINT end it
# with status 0. --root with no host draws on the desktop below the other windows. Hacks take no
# single-instance lock: two run side by side while a Windows-style instance holds it.
source "$(dirname "$0")/common.sh"
unset XSCREENSAVER_WINDOW

start_x 1280x1024x24

# A magenta 400 x 300 window at 100, 100 and the program drawn into it, by each way of naming it.
embedded() {
    poll 10 scene_child_is "$PROBE_WIN" 400x300+0+0 ||
        fail "$1: no 400 x 300 scene child: $(xwininfo -id "$PROBE_WIN" -children)"
    poll 10 covered "$2" ff00ff 400x300+100+100 400x300+100+100 ||
        fail "$1: the scene does not cover the window (see $COVERED_SHOT)"
}
cases=("--window-id DEC" "-window-id HEX" "XSCREENSAVER_WINDOW=HEX" "XSCREENSAVER_WINDOW=DEC --root")
signals=(TERM INT TERM INT)
for i in "${!cases[@]}"; do
    start_probe_window 100 100 400 300 ff00ff
    dec=$PROBE_WIN
    hex=$(printf '0x%x' "$PROBE_WIN")
    words=${cases[i]//DEC/$dec}
    read -r first second <<<"${words//HEX/$hex}"
    if [[ $first == XSCREENSAVER_WINDOW=* ]]; then
        export XSCREENSAVER_WINDOW=${first#*=}
        start_zerpo ${second:+"$second"}
        unset XSCREENSAVER_WINDOW
    else
        start_zerpo "$first" "$second"
    fi
    embedded "${cases[i]}" "embedded-$i"
    kill -"${signals[i]}" "$ZERPO_PID"
    expect_exit 0
    ok "${cases[i]}: covers the window; SIG${signals[i]} ends it with status 0"
    kill "$PROBE_PID"
done

# The window grows to 1000 x 800: the scene follows, and the sprites spread over the new size.
start_probe_window 100 100 400 300 ff00ff
start_zerpo --window-id "$PROBE_WIN"
embedded "resize" resize-before
xdotool windowsize "$PROBE_WIN" 1000 800
poll 10 scene_child_is "$PROBE_WIN" 1000x800+0+0 ||
    fail "the scene did not follow the window: $(xwininfo -id "$PROBE_WIN" -children)"
# Beyond the old width the scene shows sprites (a scene still 400 wide would show bare background).
poll 10 covered resize-after ff00ff 1000x800+100+100 600x800+500+100 ||
    fail "the grown window is not covered by the scene (see $COVERED_SHOT)"
ok "follows the window from 400 x 300 to 1000 x 800 (see $SHOTS/$TEST_NAME-resize-*.png)"
started=$(date +%s%N)
kill -TERM "$ZERPO_PID"
expect_exit 0
echo "   (SIGTERM to exit: $((($(date +%s%N) - started) / 1000000)) ms)"
ok "SIGTERM ends it with status 0"
kill "$PROBE_PID"

# --root with no host: the root's child, below the test's window.
start_probe_window 700 600 200 150 ff00ff
start_zerpo --root
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
poll 10 scene_child_is "$root" 1280x1024+0+0 || fail "--root: no full-screen child of the root"
poll 10 covered root ff00ff 1280x600+0+0 1280x600+0+0 || fail "--root: no scene on the root (see $COVERED_SHOT)"
[[ $(count_colour "$COVERED_SHOT" ff00ff 200x150+700+600) == 30000 ]] ||
    fail "--root: the scene covers the test's window (see $COVERED_SHOT)"
kill -INT "$ZERPO_PID"
expect_exit 0
ok "--root draws on the root below other windows (see $SHOTS/$TEST_NAME-root.png)"
kill "$PROBE_PID"

# A Windows-style instance holds the lock (a preview in a window off the screen shows nothing); two
# hacks start beside it.
start_probe_window 2000 2000 40 30 000000
start_zerpo /p "$PROBE_WIN"
holder=$ZERPO_PID
start_probe_window 50 50 300 200 ff00ff
first_win=$PROBE_WIN
start_zerpo --window-id "$first_win"
first=$ZERPO_PID
start_probe_window 500 50 300 200 ff00ff
start_zerpo --window-id "$PROBE_WIN"
poll 10 scene_child_is "$first_win" 300x200+0+0 || fail "the first hack has no scene"
poll 10 scene_child_is "$PROBE_WIN" 300x200+0+0 || fail "the second hack has no scene"
poll 10 covered two ff00ff 750x200+50+50 300x200+50+50 || fail "the hacks do not cover both windows"
for pid in "$ZERPO_PID" "$first" "$holder"; do
    running "$pid" || fail "an instance ended"
done
for pid in "$ZERPO_PID" "$first" "$holder"; do
    ZERPO_PID=$pid
    kill -TERM "$pid"
    expect_exit 0
done
ok "two hacks run side by side while a Windows-style instance holds the lock"
