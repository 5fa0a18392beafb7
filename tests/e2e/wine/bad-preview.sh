#!/bin/bash
# A preview handle that is not a number, or names no window: the task-modal application-error
# box, no scene, and exit status 1 once the box is closed. The box fits on the screen, also for an
# argument of 5,000 digits.
. "$(dirname "$0")/lib.sh"
zw_begin

# name|argument
cases=("abc|abc" "12x|12x" "1|1" "empty|" "long|$(printf '9%.0s' $(seq 5000))")
for entry in "${cases[@]}"; do
    name=${entry%%|*} case=${entry#*|}
    if [ -n "$case" ]; then zw_start /p "$case"; else zw_start /p; fi
    zw_wait_window '#32770'
    zw_log "$ZW_WINDOW"
    zw_expect_field "$ZW_WINDOW" text "アプリケーション エラー"
    zw_expect_field "$ZW_WINDOW" owned 0
    IFS=, read -r left top right bottom <<<"$(zw_field "$ZW_WINDOW" rect)"
    ((left >= 0 && top >= 0 && right <= 1024 && bottom <= 768)) || zw_fail "/p $name: the box at $left,$top,$right,$bottom leaves the screen"
    [ -z "$(zw_probe_window TForm1)" ] || zw_fail "a scene window exists beside the error box"
    sleep 0.5
    zw_shot "bad-preview-$name"
    xdotool key Return
    zw_wait_exit 20
    [ "$ZW_STATUS" = 1 ] || zw_fail "exit status $ZW_STATUS for /p $name, expected 1"
done
echo "PASS"
