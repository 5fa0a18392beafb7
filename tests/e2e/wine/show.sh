#!/bin/bash
# Show mode: the scene covers the whole screen as a stay-on-top pop-up, hides the program from the
# taskbar, runs on by itself, and ends with status 0 on a key and, in a second run, on movement.
. "$(dirname "$0")/lib.sh"
zw_begin

# --- a key ends it
zw_start /s
zw_wait_window TForm1
scene=$ZW_WINDOW
zw_log "$scene"
zw_expect_field "$scene" rect "0,0,1024,768"
zw_expect_field "$scene" popup 1
zw_expect_field "$scene" maximized 1
zw_expect_field "$scene" topmost 1
zw_expect_field "$scene" owned 1
zw_expect_field "$scene" text ZerpoSCR
app=$(zw_probe_window TApplication)
zw_log "$app"
zw_expect_field "$app" toolwindow 1
zw_expect_field "$app" text Zerpo

sleep 2
zw_running || zw_fail "the show ended by itself"
zw_shot show
# Nothing of the root's colour is left: the scene covers the screen, corners and edges included.
share=$(zw_colour_share "$ZW_SHOTS/show.png" '#ff00ff')
zw_is_zero "$share" || zw_fail "part of the screen is not covered ($share of it)"
# The sky is black and the sprites are drawn on it.
black=$(zw_colour_share "$ZW_SHOTS/show.png" '#000000')
zw_above "$black" 0.3 || zw_fail "the sky is not black ($black of the screen)"
zw_above 0.99 "$black" || zw_fail "no sprite is drawn"

xdotool key a
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after a key"

# --- pointer movement ends it; resting does not
zw_start /S
zw_wait_window TForm1
# The window system reports the pointer's place when the scene appears; that first position is
# the start point, and waiting without moving ends nothing.
sleep 2
zw_running || zw_fail "the show ended without input"
# Over the open sky somewhere in these places: the first that reaches the scene ends the show.
for place in "5 760" "1018 5" "5 5" "1018 760" "512 760" "512 5"; do
    xdotool mousemove $place
    sleep 0.7
    zw_running || break
done
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after movement"
echo "PASS"
