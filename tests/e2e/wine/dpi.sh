#!/bin/bash
# High DPI: with the system at 192 and at 144 dots per inch the show runs at scale 2 and 1.5. With
# the wall clock at midnight each screenshot must be, pixel for pixel, zerpo-sim's frame of the same
# scene at that scale after some number of ticks: the scene's logic runs in logical pixels and every
# sprite is drawn from its own picture for the scale. Each DPI gets a copy of the suite's prefix.
# Skipped (status 77) where faketime cannot reach the Windows program's clock.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/frozen-clock.sh"
: "${ZERPO_SIM:?}"
ZW_SCREEN=640x480
zw_begin
zw_need_faketime
ZW_WRAP=("${ZW_AT_MIDNIGHT[@]}")
now_ms() { echo $(($(date +%s%N) / 1000000)); }

suite_prefix=$WINEPREFIX
for entry in "192 2" "144 1.5"; do
    set -- $entry
    dpi=$1 scale=$2
    "$ZW_WINESERVER" -k >/dev/null 2>&1
    "$ZW_WINESERVER" -w >/dev/null 2>&1
    export WINEPREFIX=$ZW_TMP/prefix-$dpi
    cp -a "$suite_prefix" "$WINEPREFIX"
    "$ZW_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
        zw_fail "reg add failed"
    "$ZW_WINE" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
        zw_fail "reg add failed"
    "$ZW_WINESERVER" -w
    # The prefix's server and the session's own processes on the real clock (see catch.sh).
    "$ZW_WINESERVER" -p >/dev/null 2>&1
    "$ZW_WINE" "$ZERPO_PROBE" clock >/dev/null 2>&1
    clock=$("${ZW_WRAP[@]}" "$ZW_WINE" "$ZERPO_PROBE" clock 2>/dev/null | tr -d '\r' | head -n 1)
    [ "$clock" = "$ZW_FROZEN_CLOCK_LINE" ] || skip "faketime does not reach GetSystemTime under Wine ($clock)"

    started=$(now_ms)
    zw_start /s
    zw_wait_window TForm1
    zw_expect_field "$ZW_WINDOW" rect "0,0,640,480"
    sleep 1
    files=()
    for i in 1 2 3; do
        [ "$i" = 1 ] || sleep 0.4
        zw_shot "dpi-$dpi-$i"
        files+=("$ZW_SHOTS/dpi-$dpi-$i.png")
    done
    last=$((($(now_ms) - started) / 20 + 5))
    zw_running || zw_fail "at $dpi dpi the show ended by itself"

    ticks=($(bash "$(dirname "$0")/../sim_ticks.sh" "$ZERPO_SIM" "$last" \
        "scale $scale"$'\n'"create 640 480 0" "${files[@]}")) || zw_fail "zerpo-sim failed"
    [ ${#ticks[@]} -ge 2 ] || zw_fail "at $dpi dpi fewer than two screenshots equal zerpo-sim's frames at scale $scale"
    zw_log "at $dpi dpi the show is zerpo-sim's at scale $scale after ${ticks[*]} ticks"

    xdotool key a
    zw_wait_exit 20
    [ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after a key"
done
echo "PASS"
