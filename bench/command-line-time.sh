#!/bin/bash
# How long the Linux program takes to read a long command line: N repeats of "--scale 2" before
# --help, which answers without a display. Usage: bench/command-line-time.sh ZERPO [N...]
set -euo pipefail
zerpo=$1
shift
counts=("$@")
((${#counts[@]})) || counts=(10000 20000 40000 80000)
for n in "${counts[@]}"; do
    args=()
    for ((i = 0; i < n; i++)); do args+=(--scale 2); done
    start=$(date +%s%N)
    "$zerpo" "${args[@]}" --help >/dev/null
    end=$(date +%s%N)
    printf '%7d repeats: %6.3f s\n' "$n" "$(bc -l <<<"($end - $start) / 1000000000")"
done
