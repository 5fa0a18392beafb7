#!/bin/bash
# While one saver runs, a second start of any mode ends at once with status 0 and opens nothing;
# once the first has ended, a new start runs again.
. "$(dirname "$0")/lib.sh"
zw_begin

zw_start /s
zw_wait_window TForm1
first=$ZW_SAVER_PID

for args in "/c" "/s" "/a" "/p abc"; do
    zw_log "second start: $args"
    # shellcheck disable=SC2086
    timeout 60 "$ZW_WINE" "$ZERPO_SCR" $args >/dev/null 2>&1
    status=$?
    [ "$status" = 0 ] || zw_fail "the second start ($args) ended with status $status"
    [ -z "$(zw_probe_window TForm2)" ] || zw_fail "the second start ($args) opened the settings dialog"
    [ -z "$(zw_probe_window '#32770')" ] || zw_fail "the second start ($args) showed a message"
done
kill -0 "$first" 2>/dev/null || zw_fail "the first saver ended"

xdotool key a
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "the first saver ended with status $ZW_STATUS"

# The mutex went with the first process: settings open again.
zw_start /c
zw_wait_window TForm2
xdotool key Return
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after the first saver ended"
echo "PASS"
