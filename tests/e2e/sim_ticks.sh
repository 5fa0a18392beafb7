#!/usr/bin/env bash
# Which tick of zerpo-sim's scene each screenshot shows: zerpo-sim draws the frames after 0 to LAST
# ticks of the scene its setup lines make, and every screenshot equal to one of them, pixel for
# pixel, prints that frame's tick (screenshots that equal none print nothing).
# Usage: sim_ticks.sh ZERPO_SIM LAST 'SETUP LINES' SCREENSHOT...
#   e.g. sim_ticks.sh zerpo-sim 120 $'scale 2\ncreate 800 600 0' shot-1.png shot-2.png
# LAST is a bound from the clock, and a busy show ticks far fewer times than that (late ticks
# merge): the frames are drawn a hundred ticks at a time, each batch ticking the scene to its first
# without drawing, until every screenshot is found.
set -euo pipefail
sim=$1 last=$2 setup=$3
shift 3
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
batch=100
declare -A wanted=() tick_of=()
shots=()
while read -r signature; do
    shots+=("$signature")
    wanted[$signature]=1
done < <(identify -format '%#\n' "$@")
missing=${#wanted[@]}
for ((first = 0; first <= last && missing > 0; first += batch)); do
    end=$((first + batch - 1 < last ? first + batch - 1 : last))
    {
        printf '%s\n' "$setup"
        ((first == 0)) || printf 'tick %d\n' "$first"
        for ((n = first; n <= end; n++)); do printf 'frame %s/%d.png\ntick\n' "$frames" "$n"; done
    } | "$sim" >/dev/null
    # One identify for the batch: a process for each frame costs more than the hashing.
    names=()
    for ((n = first; n <= end; n++)); do names+=("$frames/$n.png"); done
    n=$first
    while read -r signature; do
        if [[ -n ${wanted[$signature]:-} && -z ${tick_of[$signature]:-} ]]; then
            tick_of[$signature]=$n
            missing=$((missing - 1))
        fi
        n=$((n + 1))
    done < <(identify -format '%#\n' "${names[@]}")
    ((n == end + 1)) || { echo "sim_ticks.sh: read $((n - first)) of $((end - first + 1)) frames" >&2; exit 1; }
    rm -f "${names[@]}"
done
for signature in "${shots[@]}"; do
    tick=${tick_of[$signature]:-}
    [[ -z $tick ]] || echo "$tick"
done
