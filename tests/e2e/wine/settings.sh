#!/bin/bash
# Settings mode: the dialog with its Japanese texts, centred on the desktop and owned by the
# application window, which alone stands on the taskbar as "SdZerpoScr"; Escape leaves it open;
# OK by Enter, by Space and by a click, and a close request, each end the program with status 0.
. "$(dirname "$0")/lib.sh"
zw_begin

open_dialog() {
    zw_start "$@"
    zw_wait_window TForm2
    dialog=$ZW_WINDOW
    sleep 0.5
}

# --- the dialog, Escape, then Enter
open_dialog /c
zw_log "$dialog"
zw_expect_field "$dialog" text "ZerpoSCR設定"
zw_expect_field "$dialog" owned 1
zw_expect_field "$dialog" popup 1
app=$(zw_probe_window TApplication)
zw_log "$app"
zw_expect_field "$app" text SdZerpoScr
zw_expect_field "$app" visible 1
zw_expect_field "$app" toolwindow 0

# Centred on the desktop's size.
IFS=, read -r left top right bottom <<<"$(zw_field "$dialog" rect)"
width=$((right - left)) height=$((bottom - top))
[ "$left" = $(((1024 - width) / 2)) ] && [ "$top" = $(((768 - height) / 2)) ] ||
    zw_fail "the dialog is at $left,$top, not centred for its size ${width}x$height"
[ "$(zw_field "$dialog" client)" = 209x65 ] || zw_fail "client area $(zw_field "$dialog" client), expected 209x65"

zw_shot settings
# Enlarged, with the window manager's caption above it, for reading the texts.
convert "$ZW_SHOTS/settings.png" -crop "$((width + 40))x$((height + 60))+$((left - 20))+$((top - 40))" +repage \
    -scale 300% "$ZW_SHOTS/settings-dialog.png"
zw_log "screenshot $ZW_SHOTS/settings-dialog.png"
# The label's line (client 48,8; 123 x 12) holds dark text on the button face.
border=$(((width - 209) / 2))
caption=$((height - 65 - border))
ink=$(zw_colour_share "$ZW_SHOTS/settings.png" '#000000' "123x12+$((left + border + 48))+$((top + caption + 8))")
zw_above "$ink" 0.05 || zw_fail "no text in the label ($ink dark)"

xdotool key Escape
sleep 1.5
zw_running || zw_fail "Escape closed the dialog"
zw_wait_window TForm2 5
xdotool key Return
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after Enter"

# --- Space on the focused button; no argument at all means settings too
open_dialog
xdotool key space
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after Space"

# --- a click on OK; the handle after the switch is ignored
open_dialog /c:1234
IFS=, read -r left top right bottom <<<"$(zw_field "$dialog" rect)"
width=$((right - left)) height=$((bottom - top))
border=$(((width - 209) / 2))
caption=$((height - 65 - border))
xdotool mousemove $((left + border + 56 + 48)) $((top + caption + 32 + 12)) click 1
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after a click on OK"

# --- a close request from the window manager (the close box, Alt+F4)
open_dialog -C
xdotool key alt+F4
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after a close request"
echo "PASS"
