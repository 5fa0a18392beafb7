#!/bin/bash
# The show moves: two screenshots a second apart both show sprites over a black sky, differ where
# the sprites are, and a cloud seen in the first is seen again in the second at the same height
# and further right.
. "$(dirname "$0")/lib.sh"
zw_begin

zw_start /s
zw_wait_window TForm1
sleep 1
zw_shot motion-1
sleep 1
zw_shot motion-2
zw_running || zw_fail "the show ended by itself"

for n in 1 2; do
    shot=$ZW_SHOTS/motion-$n.png
    share=$(zw_colour_share "$shot" '#ff00ff')
    zw_is_zero "$share" || zw_fail "screenshot $n: part of the screen is not covered ($share of it)"
    black=$(zw_colour_share "$shot" '#000000')
    zw_log "screenshot $n: $black of it is black sky"
    zw_above "$black" 0.3 || zw_fail "screenshot $n: the sky is not black ($black of the screen)"
    zw_above 0.99 "$black" || zw_fail "screenshot $n: no sprite is drawn"
done

# The sprites move and the sky stays still: a part of the screen changes, far from all of it.
changed=$(compare -metric AE "$ZW_SHOTS/motion-1.png" "$ZW_SHOTS/motion-2.png" null: 2>&1)
zw_log "$changed pixels changed"
[ "$changed" -gt 2000 ] 2>/dev/null || zw_fail "nothing moves ($changed pixels changed)"
[ "$changed" -lt $((1024 * 768 / 2)) ] || zw_fail "half the screen changed ($changed pixels)"

# Clouds keep their height while they drift right, 1 to 3 px a tick: some large white region
# of the first screenshot is found again in the second with the same top and height, 10 to
# 400 px to the right.
clouds() {
    convert "$1" -alpha off -fuzz 25% -fill white -opaque white -fill black +opaque white \
        -define connected-components:verbose=true -define connected-components:area-threshold=3000 \
        -connected-components 8 null: | awk '$NF == "srgb(255,255,255)" { print $2 }' |
        awk -F'[x+]' '{ print $1, $2, $3, $4 }'
}
clouds "$ZW_SHOTS/motion-1.png" >"$ZW_TMP/clouds-1"
clouds "$ZW_SHOTS/motion-2.png" >"$ZW_TMP/clouds-2"
drifted=$(awk 'NR == FNR { w[NR] = $1; h[NR] = $2; x[NR] = $3; y[NR] = $4; n = NR; next }
    { for (i = 1; i <= n; ++i)
          if ($4 == y[i] && $2 == h[i] && $3 - x[i] >= 10 && $3 - x[i] <= 400 && x[i] > 0 &&
              $3 + $1 < 1024) { print x[i] "," y[i] " -> " $3 "," $4; break } }' \
    "$ZW_TMP/clouds-1" "$ZW_TMP/clouds-2" | paste -sd ';' -)
zw_log "clouds that drifted right: ${drifted:-none}"
[ -n "$drifted" ] || zw_fail "no cloud drifted right at its height"

xdotool key a
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after a key"
echo "PASS"
