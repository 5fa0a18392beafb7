# The sway suite's own helpers (the session's user, folder and show are ../session.sh's): a headless
# sway (with XWayland) of the test's own, run as a plain user because sway refuses root, and helpers
# to type, move the pointer and take screenshots. Sourced by each test with the arguments
#   ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM [more of the test's own]
ZERPO_BUILT=$1
WLPOINTER_BUILT=$2
SHOTS=$3
SIM=$4
SESSION_PROGRAMS=("$WLPOINTER_BUILT")
source "$(dirname "${BASH_SOURCE[0]}")/../session.sh"
WLPOINTER=$WORK/bin/$(basename "$WLPOINTER_BUILT")
COMPOSITOR_LOG=$WORK/sway.log
SWAY_OPTIONS=()
X_DISPLAY=
SWAYSOCK=

# x_only COMMAND...: COMMAND in the session as an X client only (no WAYLAND_DISPLAY), as the
# program's X11 path runs.
x_only() { as_user env -u WAYLAND_DISPLAY "$@"; }

swaymsg_() { as_user swaymsg "$@"; }

# start_sway [WxH [SCALE]]: sway with one output, HEADLESS-1 at 0,0 (default 1280x720 at scale 1),
# XWayland on, the lines of SWAY_CONFIG_EXTRA and sway's own options in SWAY_OPTIONS; sets X_DISPLAY
# and SWAYSOCK. The runtime folder is the test's own, so the socket
# names (wayland-1, sway-ipc.*) never meet another test's.
start_sway() {
    local mode=${1:-1280x720} scale=${2:-1}
    cat >"$WORK/sway.config" <<EOF
output HEADLESS-1 mode $mode position 0 0 scale $scale
xwayland enable
exec echo \$DISPLAY > $WORK/user/x-display
${SWAY_CONFIG_EXTRA:-}
EOF
    chmod 644 "$WORK/sway.config"
    as_user_bg WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway "${SWAY_OPTIONS[@]}" -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1
    SWAY_PID=$BG_PID
    poll 20 test -S "$WORK/run/wayland-1" || fail "sway did not start"
    poll 20 test -s "$WORK/user/x-display" || fail "sway started no XWayland"
    X_DISPLAY=$(cat "$WORK/user/x-display")
    SWAYSOCK=$(ls "$WORK"/run/sway-ipc.*.sock 2>/dev/null | head -n1)
    [[ -n $SWAYSOCK ]] || fail "sway made no IPC socket"
    SESSION_ENV+=(DISPLAY="$X_DISPLAY" SWAYSOCK="$SWAYSOCK")
    # XWayland starts on the first X client; waiting for it here keeps that out of the tests' time.
    poll 20 x_only xdpyinfo || fail "XWayland does not answer on $X_DISPLAY"
}

# outputs: the outputs' names, one a line.
outputs() { swaymsg_ -r -t get_outputs | jq -r '.[].name'; }

# add_output WxH X Y [SCALE]: a further output at X, Y of the layout; prints its name.
add_output() {
    local mode=$1 x=$2 y=$3 scale=${4:-1} before name
    before=$(outputs)
    swaymsg_ create_output >/dev/null || fail "sway made no output"
    name=$(outputs | grep -vxF "$before" | head -n1)
    [[ -n $name ]] || fail "no new output"
    swaymsg_ output "$name" mode "$mode" position "$x" "$y" scale "$scale" >/dev/null ||
        fail "sway did not set $name to $mode at $x,$y scale $scale"
    echo "$name"
}

# output_rect NAME: "X Y W H" of an output in the layout (logical pixels).
output_rect() {
    swaymsg_ -r -t get_outputs | jq -r --arg n "$1" '.[] | select(.name == $n) | .rect | "\(.x) \(.y) \(.width) \(.height)"'
}

# The scene's X windows under XWayland that are mapped (a box, if any, is not one).
x_scene_windows() { x_only xdotool search --onlyvisible --name '^ZerpoSCR$' 2>/dev/null || true; }
has_x_scene_window() { [[ -n $(x_scene_windows) ]]; }

# The windows sway manages, as "APP_ID_OR_CLASS X Y W H" lines (layout coordinates).
sway_windows() {
    swaymsg_ -r -t get_tree | jq -r '.. | objects | select(.pid? != null and .type? != "output")
        | "\(.app_id // .window_properties.class // "-") \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"'
}

# shot NAME [OUTPUT]: grim's screenshot of one output (device pixels) or of the whole layout;
# prints the file's path in the shots folder.
shot() {
    local file=$SHOTS/$TEST_NAME-$1.png grim_args=()
    [[ -n ${2:-} ]] && grim_args=(-o "$2")
    as_user grim "${grim_args[@]}" "$WORK/user/shot.png" || fail "grim failed"
    cp "$WORK/user/shot.png" "$file"
    echo "$file"
}

# key NAME...: types keys (xkb keysym names) through the compositor, as a keyboard would. The
# pause lets the compositor hand out the virtual keyboard's keymap before the first key.
key() {
    local k args=()
    for k in "$@"; do args+=(-k "$k"); done
    as_user wtype -s 500 "${args[@]}" || fail "wtype failed"
}

# The pointer: one virtual pointer for the whole test (a pointer made and removed again would
# enter and leave surfaces each time), fed one command a line. pointer_start makes it; each
# pointer command waits for the compositor to have taken it.
pointer_start() {
    [[ -n ${POINTER_IN:-} ]] && return 0
    mkfifo "$WORK/pointer.in" "$WORK/pointer.out"
    # Opened both ways first: opening one way only would wait for the other side, and the
    # redirections below are made in this shell.
    exec {POINTER_IN}<>"$WORK/pointer.in"
    exec {POINTER_OUT}<>"$WORK/pointer.out"
    as_user_bg "$WLPOINTER" - <"$WORK/pointer.in" >"$WORK/pointer.out" 2>"$WORK/pointer.err"
}
# pointer COMMAND...: move X Y, click [X Y], press, release, layout (see wlpointer.cpp); prints
# the answer of those that have one.
pointer() {
    pointer_start
    local reply
    echo "$*" >&"$POINTER_IN"
    read -r -t 10 reply <&"$POINTER_OUT" || fail "the pointer did not answer to '$*' ($(cat "$WORK/pointer.err"))"
    [[ $reply == error:* ]] && fail "pointer $*: $reply"
    [[ $reply == ok ]] || echo "$reply"
}
