#!/bin/bash
# Preview mode inside a host's pane (the probe plays the host): the scene is a child of the pane
# that fills it, follows the pane when the host makes it larger and then smaller, ignores keys,
# movement and clicks, and the saver's process ends (status 0) when the host destroys the pane.
. "$(dirname "$0")/lib.sh"
zw_begin

out=$ZW_TMP/probe.out
sizes=(612x433 472x353)
zw_log "the host starts the saver with its pane, then gives the pane the sizes ${sizes[*]}"
"$ZW_WINE" "$ZERPO_PROBE" preview "$(zw_winpath "$ZERPO_SCR")" 4000 "${sizes[@]}" >"$out" 2>&1 &
ZW_SAVER_PID=$!
for i in $(seq 1 300); do
    grep -q READY "$out" && break
    zw_running || break
    sleep 0.1
done
tr -d '\r' <"$out"
grep -q READY "$out" || zw_fail "the scene did not appear in the pane"

pane=$(tr -d '\r' <"$out" | grep '^pane ')
scene=$(tr -d '\r' <"$out" | grep '^scene ')
zw_expect_field "$scene" child 1
zw_expect_field "$scene" visible 1
zw_expect_field "$scene" rect "$(zw_field "$pane" rect)"
zw_expect_field "$scene" client 152x112

# The host resizes the pane: the scene takes each new client size (the probe waits for it).
for size in "${sizes[@]}"; do
    for i in $(seq 1 100); do
        grep -q "^scene-$size " "$out" && break
        zw_running || break
        sleep 0.1
    done
    pane=$(tr -d '\r' <"$out" | grep "^pane-$size ")
    scene=$(tr -d '\r' <"$out" | grep "^scene-$size ")
    [ -n "$scene" ] || zw_fail "the host did not report its pane at $size"
    zw_expect_field "$pane" client "$size"
    zw_expect_field "$scene" client "$size"
    zw_expect_field "$scene" rect "$(zw_field "$pane" rect)"
    zw_expect_field "$scene" visible 1
done

# Wine draws no child window of another process (a plain FillRect in one shows nothing either), so
# the pane stays the host's grey here; what the scene draws is seen in the show's screenshot.
zw_shot preview

# Input over the pane ends nothing (the host reports a saver that ends before its pane goes).
xdotool mousemove 200 180 sleep 0.3 mousemove 230 200 click 1 key a key Escape

# The host destroys the pane after its hold and waits for the saver's process to end.
zw_wait_exit 60
tr -d '\r' <"$out" | tail -n 3
[ "$ZW_STATUS" = 0 ] || zw_fail "the host reports failure ($ZW_STATUS)"
grep -q "saver ended: status 0" "$out" || zw_fail "the saver did not end with status 0"
echo "PASS"
