#!/bin/bash
# A pointer the system moved: when a monitor goes during the show, the X server moves the pointer
# off it, onto a cover or onto the scene, and Wine hands that on as a movement. It is none of the
# user's (a monitor switched off, a laptop undocked) and must not end the show; the user's next
# movement still does. Xorg's dummy driver, as root; the pointer rests on the monitor that goes,
# after a first movement there has stored the start point. Each case has a session of its own.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/monitors-lib.sh"

[ "$(id -u)" = 0 ] || { echo "SKIP: Xorg with the dummy driver needs root"; exit 77; }
zw_env
trap zw_cleanup EXIT

FIRST=1024x768+0+0 SECOND=1024x768+1024+0 THIRD=800x600+2048+0

pointer_x() { xdotool getmouselocation --shell | sed -n 's/^X=//p'; }
# A cover's rectangle as the probe writes it: left,top,right,bottom.
rect_of() {
    local size=${1%%+*} pos=${1#*+}
    local x=${pos%%+*} y=${pos#*+} w=${size%x*} h=${size#*x}
    echo "$x,$y,$((x + w)),$((y + h))"
}

# Each case: the monitors during the show, where the pointer rests (on the last one, which goes),
# where the server puts it (left of X), and a place for the user's movement afterwards: over the
# second monitor's cover, or over open sky on the scene.
cases=("$FIRST $SECOND $THIRD|2400 300|2048|onto the cover|cover"
       "$FIRST $SECOND|1500 300|1024|onto the scene|sky")
n=0
for c in "${cases[@]}"; do
    IFS='|' read -r before at limit what then <<<"$c"
    n=$((n + 1))
    # shellcheck disable=SC2086 # the areas' words
    zw_session "case$n" $before
    covers=() after=()
    for area in "${MONITORS[@]:1}"; do covers+=("$(rect_of "$area")"); done
    after=("${MONITORS[@]:0:${#MONITORS[@]}-1}")

    read -r x y <<<"$at"
    xdotool mousemove "$x" "$y"
    zw_start /s
    zw_wait_window TForm1
    zw_expect_covers "${covers[@]}"
    sleep 1
    # The first movement stores the start point.
    xdotool mousemove $((x + 20)) $((y + 20))
    sleep 1
    zw_running || zw_fail "the first movement ended the show"

    dummy_xorg_monitors "${after[@]}" || zw_fail "xrandr could not remove a monitor"
    for i in $(seq 1 50); do
        [ "$(pointer_x)" -lt "$limit" ] && break
        sleep 0.1
    done
    [ "$(pointer_x)" -lt "$limit" ] || zw_fail "the server left the pointer at x $(pointer_x)"
    unset 'covers[${#covers[@]}-1]'
    zw_expect_covers "${covers[@]}"
    sleep 2
    zw_shot "pointer-moved-$then"
    zw_running || zw_fail "the pointer moved $what by the server ended the show (see pointer-moved-$then.png)"
    zw_log "ok: the pointer moved $what when its monitor went (to x $(pointer_x)): the show runs on"

    if [ "$then" = cover ]; then
        x=1500 y=500
    else
        read -r x y <<<"$(zw_bare_point "$ZW_SHOTS/pointer-moved-$then.png" '#000000')"
        [ -n "${x:-}" ] || zw_fail "no open sky on the scene (see pointer-moved-$then.png)"
    fi
    xdotool mousemove "$x" "$y"
    xdotool mousemove $((x + 5)) $((y + 5))
    zw_wait_exit 20
    [ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after a movement over the $then"
    zw_log "ok: a movement of the user's over the $then afterwards ends it"
done
echo "PASS"
