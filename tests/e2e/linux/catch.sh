# The first dash and the catch in the real show. With the wall clock standing at midnight every
# reseed gives seed 0, so the minute timer's first event chooses dash 4 (on the test clock, whose
# minute lasts 20 s, so that the test does not wait a real one):
# ImgFish4 crosses at its first top, 376, 15 px a tick, with the pointer shown and pointer
# movement no longer ending the show. A click on it turns the sky navy, hides the pointer again
# and lets the next movement end the show. A wide screen makes the dash last longer (2000 px:
# about 2.7 s), leaving time to try again when a click misses the moving fish.
source "$(dirname "$0")/lib.sh"

W=1920 H=1080
source "$(dirname "$0")/dash.sh"

start_x ${W}x${H}x24
pointer 20 20
export ZERPO_TEST_MINUTE_MS=20000
start_zerpo_at_midnight /s
started=$SECONDS
wait_window
poll 10 sprites_drawn || fail "no sprites drawn"
pointer_hidden || fail "the pointer is shown before any dash"

# The first movement only stores the start point; it has to reach the scene, over open sky.
read -r sky_x sky_y < <(sky_point 000000) || fail "no open sky on the screen (see $(shot nosky))"
pointer "$sky_x" "$sky_y"
settle
expect_running "the first movement ended the show"
ok "the show runs with the pointer hidden; the start point is stored"

# Only the first dash runs at the top the catch looks at: the steps above must end before it.
((SECONDS - started < 18)) || fail "the steps before the dash took $((SECONDS - started)) s, past the test clock's minute"
echo "waiting for the first dash, 20 s after the start"
poll 60 dash_or_end || fail "no pointer shown within 60 s: no dash 4"
expect_running "the show ended before the first dash"
# Read its rows once it is wholly in sight (and not behind another sprite).
fish_in_sight() { fish && ((FISH_LEFT >= 0 && FISH_TOP == TOP && FISH_BOTTOM == TOP + 48)); }
poll 2 fish_in_sight || fail "the pointer is shown but ImgFish4 is not in rows $TOP to $((TOP + 48)) (see $(shot nofish))"
before=$(shot before)
ok "dash 4: ImgFish4 runs at top $TOP with the pointer shown (see $before)"

# While the dash runs, a movement over the open sky does not end the show (checked below, once
# the show has had time to end).
read -r x y < <(sky_point 000000 "$sky_x" "$sky_y") || fail "no open sky on the screen (see $(shot nosky))"
pointer "$x" "$y"

catch_dash_fish " (see $before)"
after=$(shot after)
ok "a click on ImgFish4 (attempt $CATCH_ATTEMPTS) turns the sky navy (see $after)"

navy=$(convert "$after" -fill black +opaque '#000080' -fill white -opaque '#000080' -format '%[fx:mean]' info:)
awk -v n="$navy" 'BEGIN { exit !(n >= 0.75) }' || fail "only $navy of the screen is navy (see $after)"
poll 2 pointer_hidden || fail "the pointer is still shown after the catch"
expect_running "the catch ended the show"
poll 10 fish_gone || fail "ImgFish4 did not run on out of the screen (see $(shot stuck))"
expect_running "the show ended during the dash"
ok "after the catch the pointer is hidden and ImgFish4 runs on out of the screen"

# What the server paints where the window loses its contents, before the show draws again, is the
# sky's new colour, not the black of the start: seen with the show stopped, an area cleared by
# another client as the server clears an expose.
clear_area() {
    python3 - "$WIN" "$@" <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
window, x, y, w, h = (int(a) for a in sys.argv[1:])
x11.XClearArea(display, ctypes.c_ulong(window), x, y, w, h, 0)
x11.XSync(display, 0)
PY
}
kill -STOP "$WINDOW_PID"
clear_area 800 700 300 300
exposed=$(pixels 800 700 300 300 000080 | cut -d' ' -f1)
exposed_shot=$(shot exposed)
kill -CONT "$WINDOW_PID"
((exposed == 90000)) || fail "an area cleared after the catch is $exposed of 90000 pixels navy (see $exposed_shot)"
ok "after the catch the server clears the window to the navy sky"

read -r x y < <(sky_point 000080 "$sky_x" "$sky_y") || fail "no open sky on the screen (see $(shot nosky))"
pointer "$x" "$y"
expect_exit 0
ok "a movement then ends the show with status 0"
