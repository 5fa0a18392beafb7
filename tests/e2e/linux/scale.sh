# High-DPI screens: the show at the desktop's scale, from the --scale option, GDK_SCALE or the
# Xft.dpi resource. With the wall clock at midnight each screenshot must be, pixel for pixel,
# zerpo-sim's frame of the same scene at the same scale after some number of ticks: the logic runs
# at the logical size and every sprite is drawn at the scale from its own picture.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/lib.sh"
SIM=$4

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# name | screen | scale expected | how it is asked for
cases=(
    "option-2|800x600|2|--scale 2"
    "xft-144|720x540|1.5|xrdb Xft.dpi: 144"
    "gdk-over-xft|640x480|2|GDK_SCALE=2 xrdb Xft.dpi: 120"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name screen scale how <<<"$entry"
    rm -f "$WORK/display"
    start_x "${screen}x24"
    XVFB_PID=${BACKGROUND[-1]}
    args=(/s) env_vars=()
    case $how in
        --scale*) args+=($how) ;;
        GDK_SCALE=*) env_vars+=("${how%% *}"); echo "${how#* xrdb }" | xrdb -merge ;;
        xrdb*) echo "${how#xrdb }" | xrdb -merge ;;
    esac
    started=$(now_ms)
    ZERPO_REAL=$ZERPO
    if ((${#env_vars[@]})); then
        printf '#!/bin/sh\nexec env %s "%s" "$@"\n' "${env_vars[*]}" "$ZERPO_REAL" >"$WORK/with-env"
        chmod +x "$WORK/with-env"
        ZERPO=$WORK/with-env
    fi
    start_zerpo_at_midnight "${args[@]}"
    ZERPO=$ZERPO_REAL
    wait_window
    poll 10 sprites_drawn || fail "$name: no sprites drawn"
    files=()
    for i in 1 2 3; do
        ((i == 1)) || sleep 0.4
        files+=("$(shot "$name-$i")")
    done
    last=$((($(now_ms) - started) / 20 + 5))
    expect_running "$name: the show ended by itself"
    ticks=($(bash "$(dirname "$0")/../sim_ticks.sh" "$SIM" "$last" \
        "scale $scale"$'\n'"create ${screen%x*} ${screen#*x} 0" "${files[@]}")) || fail "zerpo-sim failed"
    ((${#ticks[@]} >= 2)) || fail "$name: fewer than two screenshots equal zerpo-sim's frames at scale $scale"
    ok "$name: the show at scale $scale is zerpo-sim's after ${ticks[*]} ticks"
    xdotool key a
    expect_exit 0
    stop_processes "$XVFB_PID"
done
