#!/bin/bash
# The show on two monitors (Xorg's dummy driver, two RandR outputs side by side): the scene fills
# the primary one and a cover the other. The cover is a top-most tool window that never activates,
# black, navy from the catch on; movement over it counts as movement over the sky, a key typed
# there ends the show, a click does nothing. Monitors added, moved and removed during the show get,
# move and lose their covers. The catch waits for the first dash (40 s on the test clock) under a
# frozen wall clock, as catch.sh does.
# Each show gets an X server and a Wine session of its own (see monitors-lib.sh).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/monitors-lib.sh"
. "$(dirname "$0")/frozen-clock.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: Xorg with the dummy driver needs root"; exit 77; }
zw_env
trap zw_cleanup EXIT

# No monitor shows the desktop's colour in a screenshot.
desktop_hidden() {
    local m share
    zw_shot "$1"
    for m in "${MONITORS[@]}"; do
        share=$(zw_colour_share "$ZW_SHOTS/$1.png" '#ff00ff' "$m")
        zw_is_zero "$share" || return 1
    done
}
active_is_scene() { [ "$(xwininfo -id "$(xdotool getactivewindow)" | awk '/^  Width/ {w=$NF} /^  Height/ {h=$NF} /Absolute upper-left X/ {x=$NF} END {print x, w, h}')" = "0 1024 768" ]; }

# The catch needs the wall clock to stand still (see catch.sh); without it the rest still runs.
zw_session show 1024x768+0+0 1024x768+1024+0
ZW_WRAP=("${ZW_AT_MIDNIGHT[@]}")
clock=$(command -v faketime >/dev/null && "${ZW_WRAP[@]}" "$ZW_WINE" "$ZERPO_PROBE" clock 2>/dev/null | tr -d '\r')
if [ "$clock" != "$(printf '%s\n%s' "$ZW_FROZEN_CLOCK_LINE" "$ZW_FROZEN_CLOCK_LINE")" ]; then
    zw_log "faketime does not reach the program's clock: the catch is left out"
    ZW_WRAP=()
else
    # The test clock's minute (40 s) brings the first dash after the monitors' changes.
    ZW_WRAP=("${ZW_WRAP[0]}" ZERPO_TEST_MINUTE_MS=40000 "${ZW_WRAP[@]:1}")
fi

# --- the show appears with the pointer resting on the second monitor
xdotool mousemove 1500 300
zw_start /s
zw_wait_window TForm1
started=$SECONDS
zw_expect_covers 1024,0,2048,768
cover=$("$ZW_WINE" "$ZERPO_PROBE" window TForm1Cover | tr -d '\r')
zw_log "$cover"
for field in visible popup topmost toolwindow noactivate owned; do zw_expect_field "$cover" $field 1; done
sleep 1
desktop_hidden monitors-show || zw_fail "the desktop shows during the show (see monitors-show.png)"
black=$(zw_colour_share "$ZW_SHOTS/monitors-show.png" '#000000' 1024x768+1024+0)
zw_above "$black" 0.999 || zw_fail "the cover is not black ($black of it)"
active_is_scene || zw_fail "the scene is not the active window"
zw_log "ok: a black top-most tool window that never activates covers the second monitor"

xdotool click 1 click 3
sleep 1
zw_running || zw_fail "a click on the cover ended the show"
active_is_scene || zw_fail "a click on the cover activated it"
xdotool mousemove 1600 350
sleep 1
zw_running || zw_fail "the first movement over the cover ended the show"
zw_log "ok: clicks on the cover do nothing; a first movement there only stores the start point"

# --- a third monitor comes, moves below the second one and goes
dummy_xorg_monitors 1024x768+0+0 1024x768+1024+0 1024x768+2048+0 || zw_fail "xrandr could not add a monitor"
MONITORS+=(1024x768+2048+0)
zw_expect_covers 1024,0,2048,768 2048,0,3072,768
sleep 0.5
desktop_hidden monitors-third || zw_fail "the desktop shows on the added monitor (see monitors-third.png)"
dummy_xorg_monitors 1024x768+0+0 1024x768+1024+0 1024x768+1024+768 || zw_fail "xrandr could not move a monitor"
MONITORS[2]=1024x768+1024+768
zw_expect_covers 1024,0,2048,768 1024,768,2048,1536
sleep 0.5
desktop_hidden monitors-moved || zw_fail "the desktop shows on the moved monitor (see monitors-moved.png)"
dummy_xorg_monitors 1024x768+0+0 1024x768+1024+0 || zw_fail "xrandr could not remove a monitor"
unset 'MONITORS[2]'
zw_expect_covers 1024,0,2048,768
zw_running || zw_fail "the monitors' changes ended the show"
zw_log "ok: covers come, move and go with the monitors"

if [ ${#ZW_WRAP[@]} -gt 0 ]; then
    # --- the catch on the primary monitor turns the cover navy with the sky
    # Only the first dash runs at the top the probe looks at: the steps above must end before it.
    [ $((SECONDS - started)) -lt 34 ] ||
        zw_fail "the steps before the dash took $((SECONDS - started)) s, past the test clock's minute"
    while [ $((SECONDS - started)) -lt 34 ]; do
        zw_running || zw_fail "the show ended before the dash"
        sleep 1
    done
    caught=
    for attempt in 1 2 3; do
        point=
        while IFS= read -r line; do
            set -- ${line%$'\r'}
            case $1 in
                seen) ;;
                click) xdotool mousemove "$2" "$3" click 1; point="$2 $3"; break ;;
                *) break ;;
            esac
        done < <("$ZW_WINE" "$ZERPO_PROBE" dash 376 $([ $attempt = 1 ] && echo 20000 || echo 3000) 2>/dev/null)
        [ -n "$point" ] || break
        sleep 0.3
        zw_shot monitors-navy
        navy=$(zw_colour_share "$ZW_SHOTS/monitors-navy.png" '#000080' 1024x768+0+0)
        if zw_above "$navy" 0.3; then
            caught=1
            break
        fi
    done
    [ -n "$caught" ] || zw_fail "ImgFish4 was not caught (see monitors-navy.png)"
    navy=$(zw_colour_share "$ZW_SHOTS/monitors-navy.png" '#000080' 1024x768+1024+0)
    zw_above "$navy" 0.999 || zw_fail "the cover is not navy after the catch ($navy of it; see monitors-navy.png)"
    zw_running || zw_fail "the show ended at the catch"
    zw_log "ok: at the catch the cover turns navy with the sky"
    # The start point was stored over the cover: a movement there now ends the show.
    sleep 1.5
    xdotool mousemove 1700 400
else
    xdotool mousemove 1700 400
fi
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after movement over the cover"
zw_expect_covers
zw_log "ok: a second movement over the cover ends the show, and the cover goes"

# --- a key typed with the pointer over the cover ends the show
zw_session key 1024x768+0+0 1024x768+1024+0
ZW_WRAP=()
xdotool mousemove 1500 300
zw_start /s
zw_wait_window TForm1
zw_expect_covers 1024,0,2048,768
sleep 1
xdotool key a
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after a key"
zw_log "ok: a key typed with the pointer over the cover ends the show"
echo "PASS"
