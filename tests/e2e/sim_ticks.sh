#!/usr/bin/env bash
# Which tick of zerpo-sim's scene each screenshot shows: zerpo-sim draws the frames after 0 to LAST
# ticks of the scene its setup lines make, and every screenshot equal to one of them, pixel for
# pixel, prints that frame's tick (screenshots that equal none print nothing).
# Usage: sim_ticks.sh ZERPO_SIM LAST 'SETUP LINES' SCREENSHOT...
#   e.g. sim_ticks.sh zerpo-sim 120 $'scale 2\ncreate 800 600 0' shot-1.png shot-2.png
set -euo pipefail
sim=$1 last=$2 setup=$3
shift 3
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
{
    printf '%s\n' "$setup"
    for ((n = 0; n <= last; n++)); do printf 'frame %s/%d.png\ntick\n' "$frames" "$n"; done
} | "$sim" >/dev/null
declare -A tick_of=()
for ((n = 0; n <= last; n++)); do
    tick_of[$(identify -format '%#' "$frames/$n.png")]=$n
done
for shot in "$@"; do
    tick=${tick_of[$(identify -format '%#' "$shot")]:-}
    [[ -z $tick ]] || echo "$tick"
done
