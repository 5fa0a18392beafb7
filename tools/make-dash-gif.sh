#!/usr/bin/env bash
# Makes the README's animation of a dash and the catch from zerpo-sim's frames: a 640 x 480 scene
# created at midnight (seed 0), whose minute timer then chooses dash 4; the pointer waits in the
# fish's path and clicks it as it passes, the sky turns navy and the fish runs on.
#   tools/make-dash-gif.sh ZERPO_SIM [OUT.gif]      (default docs/dash-and-catch.gif)
# Needs ImageMagick.
set -euo pipefail

SIM=${1:?usage: make-dash-gif.sh ZERPO_SIM [OUT.gif]}
OUT=${2:-$(dirname "$0")/../docs/dash-and-catch.gif}
W=640 H=480
# Where the pointer rests: in ImgFish4's path (its first dash runs at top 376, 15 px a tick from
# -79), under the fish after 18 to 22 ticks of the dash. The click comes after 20.
PX=261 PY=400
CLICK_TICK=20

FRAMES=$(mktemp -d)
trap 'rm -rf "$FRAMES"' EXIT

# The commands: a frame every 2 ticks (40 ms, as the GIF shows them, so it runs at the real speed):
# the plain show, the dash with the click, then the navy sky a little longer.
{
    echo "create $W $H 0"
    echo "tick 40"
    n=0
    for ((i = 0; i < 20; i++)); do
        printf 'frame %s/%03d.png\ndump\ntick 2\n' "$FRAMES" $((n++))
    done
    echo "timer2 0"
    for ((t = 0; t < 56; t += 2)); do
        if ((t == CLICK_TICK)); then printf 'move %d %d\ndown %d %d\nup %d %d\n' $PX $PY $PX $PY $PX $PY; fi
        printf 'frame %s/%03d.png\ndump\ntick 2\n' "$FRAMES" $((n++))
    done
    for ((i = 0; i < 12; i++)); do
        printf 'frame %s/%03d.png\ndump\ntick 2\n' "$FRAMES" $((n++))
    done
} | "$SIM" >"$FRAMES/dumps.jsonl"

grep -q '"Fish4Caught":true' "$FRAMES/dumps.jsonl" || {
    echo "make-dash-gif: the click did not catch ImgFish4" >&2
    exit 1
}

# The pointer is drawn (an arrow with its tip on the point) in the frames whose dump shows it.
n=0
while read -r dump; do
    if [[ $dump == *'"cursor":"default"'* ]]; then
        convert "$FRAMES/$(printf %03d $n).png" -fill white -stroke black -strokewidth 1 \
            -draw "polygon $PX,$PY $PX,$((PY + 17)) $((PX + 4)),$((PY + 13)) $((PX + 7)),$((PY + 20)) \
                   $((PX + 10)),$((PY + 19)) $((PX + 7)),$((PY + 12)) $((PX + 12)),$((PY + 12))" \
            "$FRAMES/$(printf %03d $n).png"
    fi
    n=$((n + 1))
done <"$FRAMES/dumps.jsonl"

# One palette for all frames, without dithering: the black and navy skies stay flat, with no
# speckles flickering from frame to frame.
convert -delay 4 -loop 0 "$FRAMES"/[0-9]*.png +dither +remap -layers Optimize "$OUT"
echo "$OUT: $(identify "$OUT" | wc -l) frames, $(stat -c %s "$OUT") bytes"
