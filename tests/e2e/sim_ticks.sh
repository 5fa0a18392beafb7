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
# One identify for all the frames: a process for each costs more than the hashing.
declare -A tick_of=()
names=()
for ((n = 0; n <= last; n++)); do names+=("$frames/$n.png"); done
n=0
while read -r signature; do
    tick_of[$signature]=$n
    n=$((n + 1))
done < <(identify -format '%#\n' "${names[@]}")
((n == last + 1)) || { echo "sim_ticks.sh: read $n of $((last + 1)) frames" >&2; exit 1; }
while read -r signature; do
    tick=${tick_of[$signature]:-}
    [[ -z $tick ]] || echo "$tick"
done < <(identify -format '%#\n' "$@")
