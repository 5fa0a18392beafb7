#!/bin/bash
# A preview whose host is killed outright (SIGKILL): nobody destroys the pane, yet the saver's
# process ends by itself soon after, and with it its single-instance mutex: a following /s shows.
. "$(dirname "$0")/lib.sh"
zw_begin

out=$ZW_TMP/probe.out
zw_log "the host starts the saver with its pane, to hold it for a minute"
"$ZW_WINE" "$ZERPO_PROBE" preview "$(zw_winpath "$ZERPO_SCR")" 60000 >"$out" 2>&1 &
host=$!
for i in $(seq 1 300); do
    grep -q READY "$out" && break
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
done
tr -d '\r' <"$out"
grep -q READY "$out" || zw_fail "the scene did not appear in the pane"

# The saver's own process (Wine starts it detached from the host): the one of this display whose
# command line names this pane.
pane=$(tr -d '\r' <"$out" | sed -n 's/^started .* \/p \([0-9]*\)$/\1/p')
[ -n "$pane" ] || zw_fail "no pane handle in the host's report"
saver=""
for dir in /proc/[0-9]*; do
    cmdline=$(tr '\0' ' ' 2>/dev/null <"$dir/cmdline") || continue
    case $cmdline in *Zerpo.scr\ /p\ "$pane"\ *) ;; *) continue ;; esac
    tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qx "DISPLAY=$DISPLAY" || continue
    saver=${dir#/proc/}
done
[ -n "$saver" ] || zw_fail "the saver's process for pane $pane not found"

zw_log "SIGKILL to the host; the saver is process $saver"
start=$(date +%s%N)
kill -KILL "$host"
wait "$host" 2>/dev/null
for i in $(seq 1 100); do
    kill -0 "$saver" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$saver" 2>/dev/null && zw_fail "the saver still runs 5 s after its host was killed"
zw_log "the saver ended $((($(date +%s%N) - start) / 1000000)) ms after its host was killed"

# Its mutex went with it: the show starts and runs.
zw_start /s
zw_wait_window TForm1
xdotool key a
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "the show ended with status $ZW_STATUS"
echo "PASS"
