#!/bin/bash
# The program's icon as Windows loads it from Zerpo.scr: the 16 and 32 px images with their masks,
# a 32-bit 48 px image and a 256 px one stored as PNG, each loaded at its size, and the one of each
# size picked for a view of that size. The images are drawn on white and black for the screenshot.
. "$(dirname "$0")/lib.sh"
zw_begin

out=$ZW_TMP/icons.out
"$ZW_WINE" "$ZERPO_PROBE" icons "$(zw_winpath "$ZERPO_SCR")" 3000 >"$out" 2>&1 &
probe=$!
for i in $(seq 1 200); do
    grep -q '^pick 256 ' "$out" && break
    kill -0 "$probe" 2>/dev/null || break
    sleep 0.1
done
sleep 1
zw_shot icon
wait "$probe" || zw_fail "the probe failed: $(cat "$out")"
tr -d '\r' <"$out"

# size|bits|format, in the file's order: the images there before first, as they were.
expected=("32|24|bmp" "16|24|bmp" "48|32|bmp" "256|32|png")
images=$(tr -d '\r' <"$out" | grep '^image ')
[ "$(wc -l <<<"$images")" = "${#expected[@]}" ] || zw_fail "the icon has $(wc -l <<<"$images") images, expected ${#expected[@]}"
i=0
while read -r line; do
    IFS='|' read -r size bits format <<<"${expected[$i]}"
    zw_expect_field "$line" bits "$bits"
    zw_expect_field "$line" format "$format"
    zw_expect_field "$line" loaded "${size}x${size}"
    [[ $line == "image ${size}x${size} "* ]] || zw_fail "image $((i + 1)) is not ${size}x${size}: $line"
    i=$((i + 1))
done <<<"$images"
for size in 16 32 48 256; do
    grep -q "^pick $size $size"$'\r'"\?$" "$out" || zw_fail "a view of $size px does not take the $size px image: $(grep "^pick $size " "$out")"
done

# The drawings: the 256 px one is the icon's red face, and its corners show what lies below, on
# white and on black alike.
for row in "8 white" "278 black"; do
    read -r top background <<<"$row"
    red=$(zw_colour_share "$ZW_SHOTS/icon.png" '#E8412C' "256x256+128+$top")
    zw_above "$red" 0.1 || zw_fail "the 256 px image drawn on $background is $red red"
    corner=$(zw_colour_share "$ZW_SHOTS/icon.png" "$background" "8x8+128+$top")
    zw_above "$corner" 0.99 || zw_fail "the 256 px image's corner on $background is not $background ($corner)"
done
echo "PASS"
