# Shared by the hack tests: the Linux suite's helpers (a private X server, polling, screenshots)
# and a few of our own. Sourced with the arguments ZERPO X11PROBE SHOTS_FOLDER.
source "$(dirname "${BASH_SOURCE[0]}")/../linux/lib.sh"

# lit_pixels PNG WxH+X+Y: pixels of a region that are not (nearly) black: sprites on the sky.
lit_pixels() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 12% -precision 12 \
        -format '%[fx:round(mean*w*h)]' info:
}

# black_percent PNG: the share of exactly black pixels, in whole percent.
black_percent() {
    convert "$1" -fill white +opaque '#000000' -colorspace Gray -negate -format '%[fx:round(100*mean)]' info:
}

# The scene's child window of WINDOW as "WxH+X+Y", empty when it has none.
scene_child() {
    xwininfo -id "$1" -children 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "ZerpoSCR": ()  \([0-9x+-]*\)  .*/\1/p'
}
scene_child_is() { [[ $(scene_child "$1") == "$2" ]]; }

# start_probe_window X Y W H RRGGBB: a plain top-level window of the test; sets PROBE_WIN and
# PROBE_PID.
start_probe_window() {
    local out=$WORK/probe-window.$RANDOM
    "$PROBE" window "$@" >"$out" &
    PROBE_PID=$!
    BACKGROUND+=("$PROBE_PID")
    poll 5 test -s "$out" || fail "no probe window"
    PROBE_WIN=$(cat "$out")
}

# Screenshots until the region shows no COLOUR and at least one lit pixel within AREA
# (both WxH+X+Y); the last one is left in COVERED_SHOT.
covered() {
    COVERED_SHOT=$(shot "$1")
    [[ $(count_colour "$COVERED_SHOT" "$2" "$3") == 0 ]] && (($(lit_pixels "$COVERED_SHOT" "$4") > 0))
}
