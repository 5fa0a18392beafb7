#!/bin/bash
# The preview in a host unlike the probe: a plain STATIC pane of 152x112 in another process's
# dialog-like window, as the system's screen-saver settings make it, with and without
# WS_CLIPCHILDREN on the window (PaneHost.exe). The scene fills the pane, follows it to a larger and
# back to the first size, and the saver ends when the host's process ends without destroying
# anything. Wine 8 gives a child window whose top-level window belongs to another process no X
# drawable (its DCs draw nowhere: a plain FillRect in such a child shows nothing either), so the
# screenshots here show the pane as the host left it; on Windows they would show the scene.
. "$(dirname "$0")/lib.sh"
zw_begin
: "${ZERPO_PANE_HOST:?}"
saver_left() {
    local dir
    for dir in /proc/[0-9]*; do
        tr '\0' ' ' 2>/dev/null <"$dir/cmdline" | grep -q 'Zerpo\.scr' || continue
        tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qx "DISPLAY=$DISPLAY" && return 0
    done
    return 1
}

for clip in 0 1; do
    out=$ZW_TMP/host-$clip.out
    zw_log "the host (WS_CLIPCHILDREN $clip) starts the saver with its pane, then resizes the pane"
    "$ZW_WINE" "$ZERPO_PANE_HOST" "$(zw_winpath "$ZERPO_SCR")" "$clip" 1000 300x220 152x112 >"$out" 2>&1 &
    ZW_SAVER_PID=$!
    for i in $(seq 1 300); do
        grep -q READY "$out" && break
        zw_running || break
        sleep 0.1
    done
    grep -q READY "$out" || { tr -d '\r' <"$out"; zw_fail "the scene did not appear in the STATIC pane"; }
    saver_left || zw_fail "no Zerpo.scr process found while the host holds its pane"
    zw_shot "preview-static-pane-clip$clip"
    zw_wait_exit 60
    tr -d '\r' <"$out"
    [ "$ZW_STATUS" = 0 ] || zw_fail "the host reports failure ($ZW_STATUS)"
    sizes=$(tr -d '\r' <"$out" | sed -n 's/^resized //p' | tr '\n' ' ')
    [ "$sizes" = "300x220 152x112 " ] || zw_fail "the scene took the sizes '$sizes', not 300x220 then 152x112"
    # The saver's process goes with its host's: no Zerpo.scr of this display is left.
    for i in $(seq 1 100); do
        saver_left || break
        sleep 0.1
    done
    saver_left && zw_fail "the saver still runs 10 s after its host ended"
    echo "ok - WS_CLIPCHILDREN $clip: in the pane, followed 300x220 and 152x112, ended with its host"
done
echo "PASS"
