# Shared by the end-to-end tests in a Wayland session: a headless sway (with XWayland) of the test's
# own, run as a plain user because sway refuses root, and helpers to run programs in it, type,
# move the pointer, take screenshots and compare them with zerpo-sim's frames. Sourced by each test
# with the arguments
#   ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM [more of the test's own]
set -euo pipefail

# XWayland's abstract socket lives in the test's network namespace too.
source "$(dirname "${BASH_SOURCE[0]}")/../process.sh"
own_network_namespace "$@"

ZERPO_BUILT=$1
WLPOINTER_BUILT=$2
SHOTS=$3
SIM=$4
TEST_NAME=$(basename "$0" .sh)
LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$SHOTS"
export LC_ALL=C.UTF-8

# The user the session runs as: a system user of the tests' own when we are root (CI), else
# ourselves. Made once; useradd takes /etc/passwd's lock, so tests starting together take turns.
if ((EUID == 0)); then
    WL_USER=zerpo-wayland
    if ! id "$WL_USER" >/dev/null 2>&1; then
        flock /run/lock/zerpo-e2e-wayland-user.lock sh -c \
            "id $WL_USER >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin $WL_USER" ||
            { echo "FAIL: cannot make the user $WL_USER" >&2; exit 1; }
    fi
else
    WL_USER=$(id -un)
fi
WL_UID=$(id -u "$WL_USER")
WL_GID=$(id -g "$WL_USER")

# Everything of the test in one folder that the user can reach: the build tree may sit under a
# folder only root can enter, so the programs are copied here. $WORK/user is the user's to write
# (screenshots, files the programs make), $WORK/run its runtime folder (mode 0700, as sway needs).
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zerpo-e2e-wayland-$TEST_NAME.XXXXXX")
chmod 755 "$WORK"
mkdir -p "$WORK/bin" "$WORK/user" "$WORK/home" "$WORK/run"
chmod 700 "$WORK/run"
chown "$WL_UID:$WL_GID" "$WORK/user" "$WORK/home" "$WORK/run"
for built in "$ZERPO_BUILT" "$WLPOINTER_BUILT" "$(dirname "$ZERPO_BUILT")"/*.so; do
    [[ -f $built ]] && cp "$built" "$WORK/bin/"
done
chmod -R a+rX "$WORK/bin"
ZERPO=$WORK/bin/$(basename "$ZERPO_BUILT")
WLPOINTER=$WORK/bin/$(basename "$WLPOINTER_BUILT")

BACKGROUND=()
SWAY_OPTIONS=()
X_DISPLAY=
SWAYSOCK=

cleanup() {
    local status=$?
    [[ -n ${POINTER_IN:-} ]] && exec {POINTER_IN}>&- 2>/dev/null
    stop_background
    rm -rf "$WORK"
    if ((status == 0)); then echo "PASS $TEST_NAME"; else echo "FAIL $TEST_NAME (screenshots in $SHOTS)"; fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

fail() {
    echo "FAIL: $*" >&2
    [[ -s $WORK/zerpo.out ]] && sed 's/^/  zerpo: /' "$WORK/zerpo.out" >&2
    [[ -s $WORK/sway.log ]] && grep -E '\[ERROR\]|error' "$WORK/sway.log" | grep -v -E 'drm|DRM|X11-unix' | tail -n 5 | sed 's/^/  sway: /' >&2
    exit 1
}
watch_for_stall

# as_user [NAME=VALUE...] COMMAND...: runs COMMAND as the session's user with a clean environment:
# the user's HOME and runtime folder, the compositor (WAYLAND_DISPLAY) and XWayland (DISPLAY) once
# they run, and the NAME=VALUE pairs given. To remove one of those, start COMMAND with env -u NAME.
# as_user_bg runs it in the background and sets BG_PID to the process that becomes COMMAND (each
# step execs the next), so that killing it kills COMMAND.
user_command() {
    USER_COMMAND=(env -i -C "$WORK/user" HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run"
                  PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8 WAYLAND_DISPLAY=wayland-1)
    [[ -n $X_DISPLAY ]] && USER_COMMAND+=(DISPLAY="$X_DISPLAY")
    [[ -n $SWAYSOCK ]] && USER_COMMAND+=(SWAYSOCK="$SWAYSOCK")
    ((EUID == 0)) && USER_COMMAND=(setpriv --reuid="$WL_UID" --regid="$WL_GID" --clear-groups "${USER_COMMAND[@]}")
    USER_COMMAND+=("$@")
}
as_user() {
    user_command "$@"
    "${USER_COMMAND[@]}"
}
as_user_bg() {
    user_command "$@"
    # <&0: a command put in the background reads /dev/null unless told otherwise, and the caller's
    # redirection of standard input is outside this function.
    "${USER_COMMAND[@]}" <&0 &
    BG_PID=$!
    BACKGROUND+=("$BG_PID")
}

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

# start_zerpo ARGS...: the program in the session in the background; ZERPO_PID names it. The
# environment is as_user's, changed by ZERPO_ENV: NAME=VALUE pairs, or a command that runs the
# rest, e.g. ZERPO_ENV=(env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=wayland).
ZERPO_ENV=()
start_zerpo() {
    as_user_bg "${ZERPO_ENV[@]}" "$ZERPO" "$@" >"$WORK/zerpo.out" 2>&1
    ZERPO_PID=$BG_PID
}

# start_zerpo_at_midnight ARGS...: the same with the wall clock standing at 00:00:00 UTC (the
# monotonic clock, and so every timer, runs on): every reseed from the clock gives seed 0, and the
# show is zerpo-sim's "create W H 0". ZERPO_PID names faketime, which passes the program's exit
# status on; WINDOW_PID the program itself.
start_zerpo_at_midnight() {
    as_user_bg "${ZERPO_ENV[@]}" FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '2026-01-01 00:00:00' \
        "$ZERPO" "$@" >"$WORK/zerpo.out" 2>&1
    ZERPO_PID=$BG_PID
    poll 10 has_child "$ZERPO_PID" || fail "faketime started no program"
    WINDOW_PID=$(cat "/proc/$ZERPO_PID/task/$ZERPO_PID/children")
    WINDOW_PID=${WINDOW_PID%% *}
    BACKGROUND+=("$WINDOW_PID")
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

# count_colour PNG RRGGBB [WxH+X+Y]: pixels of exactly that colour. Each pixel's difference from the
# colour is zero only there (painting the others black first would count black ones as black too),
# and the count is printed whole (fx writes 2.0736e+06 for a 1920x1080 output otherwise).
count_colour() {
    local crop=()
    [[ -n ${3:-} ]] && crop=(-crop "$3" +repage)
    convert "$1" "${crop[@]}" -alpha off \( +clone -fill "#$2" -colorize 100 \) -compose difference -composite \
        -colorspace gray -threshold 0 -precision 16 -format '%[fx:round((1-mean)*w*h)]' info:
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

# sim_ticks LAST 'SETUP LINES' PNG...: for each screenshot equal to one of zerpo-sim's frames after
# 0 to LAST ticks of the scene, that frame's tick (see ../sim_ticks.sh).
sim_ticks() { bash "$LIB_DIR/../sim_ticks.sh" "$SIM" "$@"; }

# expect_sim_frames LAST 'SETUP LINES' PNG...: at least two of the screenshots are zerpo-sim's
# frames, at ticks going forward (taken a while apart; one may catch a frame half drawn).
expect_sim_frames() {
    local last=$1 setup=$2 i
    shift 2
    local ticks
    ticks=($(sim_ticks "$last" "$setup" "$@")) || fail "zerpo-sim failed"
    ((${#ticks[@]} >= 2)) || fail "fewer than two of $* equal a frame of zerpo-sim (ticks 0 to $last of '$setup')"
    for ((i = 1; i < ${#ticks[@]}; i++)); do
        ((ticks[i] > ticks[i - 1])) || fail "the screenshots show ticks ${ticks[*]}, not going forward"
    done
    SIM_TICKS=("${ticks[@]}")
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }
