#!/bin/bash
# A preview handle that is not a number, or names no window (0 in any spelling among them): the
# task-modal application-error box, no scene, and exit status 1 once the box is closed; handle 0
# gets the very box of any other handle that names no window. The box fits on the screen, also for
# an argument of 5,000 digits. Nothing is left holding the single-instance mutex: a show starts
# right after.
. "$(dirname "$0")/lib.sh"
zw_begin

# name|switch|argument; the handles that name no window come after 1, whose box they must match.
cases=("abc|/p|abc" "12x|/p|12x" "empty|/p|" "long|/p|$(printf '9%.0s' $(seq 5000))" "1|/p|1"
       "0|/p|0" "0x0|/p|0x0" "dollar0|/p|\$0" "00|/p|00" "l0|/l|0")
for entry in "${cases[@]}"; do
    IFS='|' read -r name switch case <<<"$entry"
    if [ -n "$case" ]; then zw_start "$switch" "$case"; else zw_start "$switch"; fi
    zw_wait_window '#32770'
    zw_log "$ZW_WINDOW"
    zw_expect_field "$ZW_WINDOW" text "アプリケーション エラー"
    zw_expect_field "$ZW_WINDOW" owned 0
    IFS=, read -r left top right bottom <<<"$(zw_field "$ZW_WINDOW" rect)"
    ((left >= 0 && top >= 0 && right <= 1024 && bottom <= 768)) || zw_fail "/p $name: the box at $left,$top,$right,$bottom leaves the screen"
    [ -z "$(zw_probe_window TForm1)" ] || zw_fail "a scene window exists beside the error box"
    message=$("$ZW_WINE" "$ZERPO_PROBE" message 2>/dev/null | tr -d '\r')
    zw_log "$message"
    case $name in
    1) no_window=$message ;;
    0* | dollar0 | l0) [ "$message" = "$no_window" ] || zw_fail "$switch $case: '$message', not the box of /p 1: '$no_window'" ;;
    esac
    sleep 0.5
    zw_shot "bad-preview-$name"
    xdotool key Return
    zw_wait_exit 20
    [ "$ZW_STATUS" = 1 ] || zw_fail "exit status $ZW_STATUS for $switch $name, expected 1"
done
grep -q 'EOSError' <<<"$no_window" || zw_fail "the box of /p 1 names no EOSError: $no_window"

zw_start /s
zw_wait_window TForm1
xdotool key a
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "the show after the boxes ended with status $ZW_STATUS"
echo "PASS"
