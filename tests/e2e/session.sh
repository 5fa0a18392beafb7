# Shared by the suites that run the show in a Wayland compositor of the test's own (sway headless in
# wayland/, KWin, GNOME Shell and Weston nested in an Xvfb): the plain user the session runs as
# (compositors refuse or need no root), the test's folder, running programs as that user, starting
# the show, counting colours and comparing screenshots with zerpo-sim's frames. Sourced by a suite's
# lib with the test's arguments (it begins with suite.sh), with ZERPO_BUILT, SHOTS, SIM and the
# programs to copy (SESSION_PROGRAMS) set; the suite's lib gives `fail`'s compositor log
# (COMPOSITOR_LOG) and the session's variables (SESSION_ENV: NAME=VALUE pairs every program in the
# session gets).
source "$(dirname "${BASH_SOURCE[0]}")/suite.sh"

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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
# (screenshots, files the programs make), $WORK/run its runtime folder (mode 0700, as compositors
# need), $WORK/home its home.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zerpo-e2e-$TEST_NAME.XXXXXX")
chmod 755 "$WORK"
mkdir -p "$WORK/bin" "$WORK/user" "$WORK/home" "$WORK/run"
chmod 700 "$WORK/run"
chown "$WL_UID:$WL_GID" "$WORK/user" "$WORK/home" "$WORK/run"
for built in "$ZERPO_BUILT" "${SESSION_PROGRAMS[@]}" "$(dirname "$ZERPO_BUILT")"/*.so; do
    [[ -f $built ]] && cp "$built" "$WORK/bin/"
done
chmod -R a+rX "$WORK/bin"
ZERPO=$WORK/bin/$(basename "$ZERPO_BUILT")

SESSION_ENV=()
COMPOSITOR_LOG=

# stop_leftovers: ends what the session's programs started on their own and left behind (services a
# D-Bus daemon started, a compositor's helpers): the user's processes with this test's runtime
# folder in their environment, which no other test's have.
stop_leftovers() {
    local pid left=()
    for pid in $(pgrep -u "$WL_UID" 2>/dev/null); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$WORK/run" && left+=("$pid")
    done
    ((${#left[@]} == 0)) || stop_processes "${left[@]}"
}

# At the end the pointer's pipe closes first (its client ends on its own), and what the background
# left behind goes once the background has.
close_pointer() { [[ -z ${POINTER_IN:-} ]] || exec {POINTER_IN}>&- 2>/dev/null; }
CLEANUP_FIRST+=(close_pointer)
CLEANUP_LAST+=(stop_leftovers)
trap 'exit 143' TERM INT

compositor_errors() {
    [[ -n $COMPOSITOR_LOG && -s $COMPOSITOR_LOG ]] || return 0
    grep -i -E 'error|fatal|critical' "$COMPOSITOR_LOG" | grep -v -E 'drm|DRM|X11-unix' | tail -n 5 | sed 's/^/  compositor: /'
}
FAIL_DETAILS+=(compositor_errors)
# A measuring script runs for minutes on purpose.
[[ -n ${ZERPO_MEASURING:-} ]] || watch_for_stall

# as_user [NAME=VALUE...] COMMAND...: runs COMMAND as the session's user with a clean environment:
# the user's HOME and runtime folder, the compositor's socket (WAYLAND_DISPLAY, always wayland-1
# in the test's own runtime folder), SESSION_ENV and the NAME=VALUE pairs given. To remove one of
# those, start COMMAND with env -u NAME. as_user_bg runs it in the background and sets BG_PID to the
# process that becomes COMMAND (each step execs the next), so that killing it kills COMMAND.
user_command() {
    USER_COMMAND=(env -i -C "$WORK/user" HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run"
                  PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8 WAYLAND_DISPLAY=wayland-1 "${SESSION_ENV[@]}")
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

# start_zerpo ARGS...: the program in the session in the background; ZERPO_PID names it. The
# environment is as_user's, changed by ZERPO_ENV: NAME=VALUE pairs, or a command that runs the
# rest, e.g. ZERPO_ENV=(env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=wayland).
ZERPO_ENV=()
start_zerpo() {
    as_user_bg "${ZERPO_ENV[@]}" "$ZERPO" "$@" >"$WORK/zerpo.out" 2>&1
    ZERPO_PID=$BG_PID
}

# start_zerpo_at_midnight ARGS...: the same on the frozen wall clock (frozen-clock.sh): the show is
# zerpo-sim's "create W H 0". ZERPO_PID names faketime, which passes the program's exit
# status on; WINDOW_PID the program itself.
start_zerpo_at_midnight() {
    as_user_bg "${ZERPO_ENV[@]}" "${AT_MIDNIGHT[@]}" "$ZERPO" "$@" >"$WORK/zerpo.out" 2>&1
    ZERPO_PID=$BG_PID
    poll 10 has_child "$ZERPO_PID" || fail "faketime started no program"
    WINDOW_PID=$(cat "/proc/$ZERPO_PID/task/$ZERPO_PID/children")
    WINDOW_PID=${WINDOW_PID%% *}
    BACKGROUND+=("$WINDOW_PID")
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

# sim_ticks LAST 'SETUP LINES' PNG...: for each screenshot equal to one of zerpo-sim's frames after
# 0 to LAST ticks of the scene, that frame's tick (see sim_ticks.sh).
sim_ticks() { bash "$E2E_DIR/sim_ticks.sh" "$SIM" "$@"; }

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
