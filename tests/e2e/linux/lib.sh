# Shared by the end-to-end tests of the Linux build: a private X server per test, openbox on
# demand, polling helpers and picture checks. Sourced by each test with the arguments
#   ZERPO X11PROBE SHOTS_FOLDER
source "$(dirname "${BASH_SOURCE[0]}")/../suite.sh"

ZERPO=$1
PROBE=$2
SHOTS=$3
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zerpo-e2e-$TEST_NAME.XXXXXX")
mkdir -p "$SHOTS"
# A runtime folder of its own, so that nothing the test starts touches the user's.
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The program writes each dialog's texts here (X cannot read a label back).
export ZERPO_DIALOG_LOG=$WORK/dialogs.log
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY XDG_SESSION_TYPE

watch_for_stall

# start_x [WxHxDEPTH]: a private Xvfb on a free display. -noreset: the server keeps its state
# (the pointer's place) between clients.
start_x() {
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    BACKGROUND+=($!)
    poll 10 test -s "$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=:$(head -n1 "$WORK/display")
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q ' = '; }

# openbox with its stock configuration (Alt+F4 closes, new windows take the focus). It announces
# itself before it has finished starting, and a window mapped meanwhile can go unmanaged: it is
# ready once it has framed a window of ours, which we map again until it does.
start_wm() {
    HOME=$WORK openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    BACKGROUND+=($!)
    poll 20 wm_running || fail "openbox did not start"
    "$PROBE" window 0 0 10 10 808080 >"$WORK/wm-probe" &
    local probe=$! attempt
    poll 5 test -s "$WORK/wm-probe" || fail "no probe window"
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        poll 2 framed "$(cat "$WORK/wm-probe")" && break
        ((attempt < 10)) || fail "openbox does not frame windows"
        kill -USR1 "$probe"
    done
    kill "$probe"
    wait "$probe" 2>/dev/null || true
}

# start_zerpo ARGS...: runs the program in the background; ZERPO_PID names it.
start_zerpo() {
    "$ZERPO" "$@" >"$WORK/zerpo.out" 2>&1 &
    ZERPO_PID=$!
    WINDOW_PID=$ZERPO_PID
    BACKGROUND+=("$ZERPO_PID")
}

# start_zerpo_at_midnight ARGS...: the same on the frozen wall clock (../frozen-clock.sh): the show
# is zerpo-sim's "create W H 0". ZERPO_PID names faketime, which passes the program's exit status
# on; WINDOW_PID the program itself, which owns the windows.
start_zerpo_at_midnight() {
    "${AT_MIDNIGHT[@]}" "$ZERPO" "$@" >"$WORK/zerpo.out" 2>&1 &
    ZERPO_PID=$!
    BACKGROUND+=("$ZERPO_PID")
    poll 10 has_child "$ZERPO_PID" || fail "faketime started no program"
    WINDOW_PID=$(cat "/proc/$ZERPO_PID/task/$ZERPO_PID/children")
    WINDOW_PID=${WINDOW_PID%% *}
    BACKGROUND+=("$WINDOW_PID")
}

# The program's visible windows.
visible_windows() { xdotool search --onlyvisible --pid "${WINDOW_PID:-$ZERPO_PID}" 2>/dev/null || true; }
has_visible_window() { [[ -n $(visible_windows) ]]; }
# window_at X Y W H: the program's visible window with that client area.
window_at() {
    local w
    for w in $(visible_windows); do
        [[ $(geometry "$w") == "$*" ]] && { echo "$w"; return 0; }
    done
    return 1
}
has_window_at() { window_at "$@" >/dev/null; }

# wait_window: sets WIN to the program's visible window once there is one.
wait_window() {
    poll 10 has_visible_window || fail "no window appeared"
    WIN=$(visible_windows | head -n1)
}

# prop WINDOW NAME: a property's value as xprop prints it after " = ".
prop() { xprop -id "$1" "$2" | sed -n 's/^[^=]*= //p'; }

# geometry WINDOW: "X Y WIDTH HEIGHT" of the client area in root coordinates.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

shot() {
    local file=$SHOTS/$TEST_NAME-$1.png
    import -window root "$file"
    echo "$file"
}

# count_colour PNG RRGGBB [WxH+X+Y]: pixels of exactly that colour.
count_colour() {
    local crop=()
    [[ -n ${3:-} ]] && crop=(-crop "$3" +repage)
    convert "$1" "${crop[@]}" -fill black +opaque "#$2" -fill white -opaque "#$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# dark_pixels PNG WxH+X+Y: pixels darker than half grey in a region (text, mostly).
dark_pixels() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 50% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}

# pointer X Y: moves the pointer and waits until the server has moved it.
pointer() { poll 5 "$PROBE" pointer "$1" "$2" || fail "the pointer did not move to $1,$2"; }

# The texts of the last dialog the program showed: "KIND<TAB>CAPTION<TAB>TEXT", line breaks as \n.
last_dialog() { tail -n1 "$ZERPO_DIALOG_LOG" 2>/dev/null || true; }

# pixels X Y W H [!]RRGGBB[,RRGGBB...] [TOLERANCE]: "COUNT MINX MINY MAXX MAXY" of the pixels of
# a screen area that match (with !: that do not match) the colours; straight from the server.
pixels() { "$PROBE" pixels "$@"; }

# sprites_drawn: something besides the black sky is on the screen.
sprites_drawn() { (($(pixels 0 0 100000 100000 '!000000' | cut -d' ' -f1) > 0)); }

# sky_point BACKGROUND [NOT_X NOT_Y]: prints "X Y", a point of open sky that no sprite's box holds:
# the area around it, wider and higher than any sprite (196 x 113) by room for a few ticks of
# drift, shows only BACKGROUND, so any box over the point would show there. The point NOT_X,
# NOT_Y is passed over. Waits up to 10 s for the sprites to leave such a place free.
sky_point() {
    poll 10 sky_area "$@" || return 1
    cat "$WORK/sky-point"
}
sky_area() { "$PROBE" area "$1" 420 250 "${2:--1}" "${3:--1}" >"$WORK/sky-point"; }
