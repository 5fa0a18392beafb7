#!/bin/bash
# Password mode: a plain message captioned with the title taken from the program's file name,
# closed by Escape or Enter, then exit status 0.
. "$(dirname "$0")/lib.sh"
zw_begin

# Renamed, the program names its message after the file: SAVER.SCR gives Saver.
cp "$ZERPO_SCR" "$ZW_TMP/SAVER.SCR"
ZW_EXE=$ZW_TMP/SAVER.SCR

zw_start /a
zw_wait_window '#32770'
zw_log "$ZW_WINDOW"
zw_expect_field "$ZW_WINDOW" text Saver
zw_expect_field "$ZW_WINDOW" owned 1
app=$(zw_probe_window TApplication)
zw_expect_field "$app" toolwindow 1
sleep 0.5
zw_shot password
xdotool key Escape
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after Escape"

# A number after the switch changes nothing.
zw_start /A 1234
zw_wait_window '#32770'
zw_expect_field "$ZW_WINDOW" text Saver
xdotool key Return
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after Enter"
echo "PASS"
