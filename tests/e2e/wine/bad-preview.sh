#!/bin/bash
# A preview handle that is not a number, or names no window: the task-modal application-error
# box, no scene, and exit status 1 once the box is closed.
. "$(dirname "$0")/lib.sh"
zw_begin

for case in "abc" "12x" "1" ""; do
    if [ -n "$case" ]; then zw_start /p "$case"; else zw_start /p; fi
    zw_wait_window '#32770'
    zw_log "$ZW_WINDOW"
    zw_expect_field "$ZW_WINDOW" text "アプリケーション エラー"
    zw_expect_field "$ZW_WINDOW" owned 0
    [ -z "$(zw_probe_window TForm1)" ] || zw_fail "a scene window exists beside the error box"
    sleep 0.5
    zw_shot "bad-preview-${case:-empty}"
    xdotool key Return
    zw_wait_exit 20
    [ "$ZW_STATUS" = 1 ] || zw_fail "exit status $ZW_STATUS for /p $case, expected 1"
done
echo "PASS"
