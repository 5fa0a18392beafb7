# The show on two monitors (Xorg's dummy driver, two RandR outputs side by side): the scene fills
# the primary one and a cover the other, over the desktop and a window left open there. The cover
# is the scene's open sky: black, navy from the catch on, the scene's pointer shape; movement
# over it counts as movement over the sky, a key typed there ends the show, a click does nothing.
# Monitors added, moved and removed during the show get, move and lose their covers.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../dummy-xorg.sh"
source "$(dirname "$0")/dash.sh"

((EUID == 0)) || { echo "SKIP: Xorg with the dummy driver needs root"; exit 77; }

W=1920 H=1080
SECOND=(1920 0 1280 720)
THIRD=(3200 0 640 480)
MONITORS=("0 0 $W $H" "${SECOND[*]}")
ROOT=ff00ff

# covered COLOUR X Y W H: the area shows only that colour.
covered() { (($(pixels "$2" "$3" "$4" "$5" "!$1" | cut -d' ' -f1) == 0)); }
# desktop_hidden: no monitor shows a pixel of the desktop or of the window left open.
desktop_hidden() {
    local m
    for m in "${MONITORS[@]}"; do
        (($(pixels $m $ROOT | cut -d' ' -f1) == 0)) || return 1
    done
}
no_window_at() { ! window_at "$@" >/dev/null; }

dummy_xorg_start "$WORK/xorg" || fail "Xorg with the dummy driver did not start (see $WORK/xorg/xorg.log)"
BACKGROUND+=("$DUMMY_XORG_PID")
dummy_xorg_monitors ${W}x${H}+0+0 1280x720+1920+0 || fail "xrandr could not set up two monitors"
xsetroot -solid "#$ROOT"
start_wm
# A window the user left open on the second monitor.
"$PROBE" window 2000 100 600 400 $ROOT >"$WORK/open-window" &
BACKGROUND+=($!)
poll 5 test -s "$WORK/open-window" || fail "no window on the second monitor"

# The show appears with the pointer resting on the second monitor; the wall clock stands still
# for the catch below, and the test clock's minute (40 s) brings its dash after the monitors' changes.
pointer 2500 400
export ZERPO_TEST_MINUTE_MS=40000
start_zerpo_at_midnight /s
started=$SECONDS
poll 10 has_window_at 0 0 $W $H || fail "no scene over the primary monitor (see $(shot noscene))"
SCENE=$(window_at 0 0 $W $H)
poll 10 has_window_at "${SECOND[@]}" || fail "no cover over the second monitor (see $(shot nocover))"
COVER=$(window_at "${SECOND[@]}")
poll 5 desktop_hidden || fail "the desktop shows during the show (see $(shot uncovered))"
covered 000000 "${SECOND[@]}" || fail "the cover is not black (see $(shot notblack))"
SHOW_SHOT=$(shot show)
ok "the scene fills the primary monitor and a black cover the second one (see $SHOW_SHOT)"

xwininfo -id "$COVER" | grep -q 'Override Redirect State: yes' || fail "the window manager handles the cover"
! xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$COVER")" || fail "the cover is in the task list"
[[ $(xdotool getwindowfocus) == "$SCENE" ]] || fail "the focus is on $(xdotool getwindowfocus), not the scene"
pointer_hidden || fail "a pointer is drawn over the cover"
ok "the cover is unmanaged (no frame, no task bar entry, no focus); no pointer drawn over it"

# Presses on the cover do nothing, and the cover appeared under the pointer without a movement.
"$PROBE" click 2500 400
xdotool click 3
settle
expect_running "a click on the cover ended the show"
[[ $(xdotool getwindowfocus) == "$SCENE" ]] || fail "a click on the cover took the focus"
# The first movement there only stores the start point.
pointer 2600 450
settle
expect_running "the first movement over the cover ended the show"
ok "clicks on the cover do nothing; a first movement there only stores the start point"

# A third monitor comes, moves below the second one and goes, during the show.
dummy_xorg_monitors ${W}x${H}+0+0 1280x720+1920+0 640x480+3200+0 || fail "xrandr could not add a monitor"
MONITORS+=("${THIRD[*]}")
poll 5 has_window_at "${THIRD[@]}" || fail "no cover over the added monitor (see $(shot nothird))"
poll 5 desktop_hidden || fail "the desktop shows on the added monitor (see $(shot thirduncovered))"
ok "a monitor added during the show gets a cover (see $(shot third))"
dummy_xorg_monitors ${W}x${H}+0+0 1280x720+1920+0 640x480+1920+720 || fail "xrandr could not move a monitor"
MONITORS[2]="1920 720 640 480"
poll 5 has_window_at 1920 720 640 480 || fail "the cover did not follow the moved monitor (see $(shot nomoved))"
poll 5 desktop_hidden || fail "the desktop shows on the moved monitor (see $(shot moveduncovered))"
poll 5 no_window_at "${THIRD[@]}" || fail "a cover stays where the monitor was"
dummy_xorg_monitors ${W}x${H}+0+0 1280x720+1920+0 || fail "xrandr could not remove a monitor"
unset 'MONITORS[2]'
poll 5 no_window_at 1920 720 640 480 || fail "the cover of the removed monitor stays"
[[ $(window_at "${SECOND[@]}") == "$COVER" ]] || fail "the second monitor's cover changed"
expect_running "the monitors' changes ended the show"
ok "its cover follows the monitor when it moves and goes with it"

# Only the first dash runs at the top the catch looks at: the steps above must end before it.
((SECONDS - started < 38)) || fail "the steps before the dash took $((SECONDS - started)) s, past the test clock's minute"
echo "waiting for the first dash, 40 s after the start"
poll 60 dash_or_end || fail "no pointer shown over the cover within 60 s: no dash 4"
expect_running "the show ended before the first dash"
ok "the pointer shows over the cover while the dash runs"

# Catch the dash fish on the primary monitor (as catch.sh does): just ahead of its nose.
catch_dash_fish
covered 000080 "${SECOND[@]}" || poll 1 covered 000080 "${SECOND[@]}" ||
    fail "the cover is not navy after the catch (see $(shot notnavy))"
NAVY_SHOT=$(shot navy)
desktop_hidden || fail "the desktop shows after the catch (see $NAVY_SHOT)"
ok "at the catch (attempt $CATCH_ATTEMPTS) the cover turns navy with the sky (see $NAVY_SHOT)"
poll 2 pointer_hidden || fail "the pointer is still shown after the catch"
pointer 2700 500
expect_exit 0
poll 5 no_window_at "${SECOND[@]}" || fail "the cover stays after the show"
ok "a movement back over the cover ends the show; the cover goes with it"

# Again, without a dash: the second movement over the cover ends the show.
pointer 2500 400
start_zerpo /s
poll 10 has_window_at "${SECOND[@]}" || fail "no cover over the second monitor"
settle
pointer 2600 450
settle
expect_running "the first movement over the cover ended the show"
pointer 2650 480
expect_exit 0
ok "a first movement over the cover stores the start point, a second ends the show"

# A key typed with the pointer over the cover ends the show.
start_zerpo /s
poll 10 has_window_at "${SECOND[@]}" || fail "no cover over the second monitor"
settle
xdotool key x
expect_exit 0
ok "a key typed with the pointer over the cover ends the show"
