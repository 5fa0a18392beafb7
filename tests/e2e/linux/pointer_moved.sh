# A pointer the X server moved: when a monitor goes during the show, the server moves the pointer
# off it, onto a cover or onto the scene. That is no movement of the user's (a monitor switched
# off, a laptop undocked) and must not end the show; the user's next movement still does.
# Xorg's dummy driver, as root; three monitors side by side, the pointer on the one that goes.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../dummy-xorg.sh"

((EUID == 0)) || { echo "SKIP: Xorg with the dummy driver needs root"; exit 77; }

FIRST=1280x720+0+0 SECOND=1280x720+1280+0 THIRD=640x480+2560+0

pointer_x() { xdotool getmouselocation --shell | sed -n 's/^X=//p'; }

dummy_xorg_start "$WORK/xorg" || fail "Xorg with the dummy driver did not start (see $WORK/xorg/xorg.log)"
BACKGROUND+=("$DUMMY_XORG_PID")
start_wm

# Each case: the layout during the show, the monitor that goes (the pointer on it), the layout
# after, and where the server puts the pointer (left of X).
cases=("$FIRST $SECOND $THIRD|2800 200|$FIRST $SECOND|2560|onto the cover"
       "$FIRST $SECOND|2000 300|$FIRST|1280|onto the scene")
for c in "${cases[@]}"; do
    IFS='|' read -r before at after limit what <<<"$c"
    # shellcheck disable=SC2086 # the areas' words
    dummy_xorg_monitors $before || fail "xrandr could not set up $before"
    pointer $at
    start_zerpo /s
    poll 10 has_window_at 0 0 1280 720 || fail "no scene over the primary monitor (see $(shot noscene))"
    poll 10 has_window_at 1280 0 1280 720 || fail "no cover over the second monitor (see $(shot nocover))"
    settle
    # The first movement stores the start point.
    read -r x y <<<"$at"
    pointer $((x + 20)) $((y + 20))
    settle
    expect_running "the first movement ended the show"
    # shellcheck disable=SC2086
    dummy_xorg_monitors $after || fail "xrandr could not remove a monitor"
    poll 5 test "$(pointer_x)" -lt "$limit" || fail "the server left the pointer at x $(pointer_x)"
    sleep 2
    expect_running "the pointer moved $what by the server ended the show"
    ok "the pointer moved $what when its monitor went: the show runs on"
    read -r x y <<<"$(sky_point 000000)" || fail "no open sky on the scene (see $(shot nosky))"
    pointer "$x" "$y"
    pointer $((x + 5)) $((y + 5))
    expect_exit 0
    ok "a movement of the user's afterwards ends it"
done
