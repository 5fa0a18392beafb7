# Shared by the suites that run a desktop's own compositor (KWin, GNOME Shell, Weston) nested in an
# Xvfb of the test's own, as its users have it, with software rendering: each output is the
# compositor's window (or part of it) on that Xvfb, screenshots are `import -window root` cropped to
# an output, and input is xdotool's on the Xvfb, which the compositor takes as its keyboard and
# pointer. The session's user, folder and show are ../session.sh's. Sourced by each test with the
# arguments
#   ZERPO SHOTS_FOLDER ZERPO_SIM [more of the test's own]
ZERPO_BUILT=$1
SHOTS=$2
SIM=$3
SESSION_PROGRAMS=()
source "$(dirname "${BASH_SOURCE[0]}")/../session.sh"
HOST_DISPLAY=
# The compositor's XWayland display, for the X11 show, when it has one (XWAYLAND=1 asks for it).
X_DISPLAY=

# start_xvfb WxH: the Xvfb the compositor's windows open on, run by the session's user (so that
# the compositor and the test's tools reach it without an authority file); sets HOST_DISPLAY.
start_xvfb() {
    as_user_bg Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log"
    poll 10 test -s "$WORK/display" || fail "Xvfb did not start"
    HOST_DISPLAY=:$(cat "$WORK/display")
}

# host COMMAND...: COMMAND as an X client of the Xvfb (the compositor's host), not of the session.
host() { as_user env -u WAYLAND_DISPLAY DISPLAY="$HOST_DISPLAY" "$@"; }

# start_session_bus NAME: a D-Bus daemon of the test's own at $WORK/run/NAME; sets BUS to its
# address. (Not in a command substitution: the daemon must be in this shell's BACKGROUND to be
# ended, and with it the services it started.)
start_session_bus() {
    as_user_bg dbus-daemon --session --nofork --address="unix:path=$WORK/run/$1" >/dev/null 2>&1
    poll 10 test -S "$WORK/run/$1" || fail "the $1 D-Bus daemon did not start"
    BUS=unix:path=$WORK/run/$1
}

# wait_wayland: the compositor's socket answers (wayland-info lists its globals).
wait_wayland() {
    poll "${1:-30}" as_user timeout 10 wayland-info || fail "the compositor did not start (see $COMPOSITOR_LOG)"
}

# host_windows: the Xvfb's mapped top-level windows, "ID X Y W H" a line.
host_windows() {
    local id
    for id in $(host xdotool search --onlyvisible --maxdepth 1 --name '.*' 2>/dev/null); do
        host xdotool getwindowgeometry --shell "$id" |
            awk -F= -v id="$id" '{ v[$1] = $2 } END { print id, v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'
    done
}

# shot NAME [WxH+X+Y]: the Xvfb's screen (device pixels), or a part of it; prints the file's path in
# the shots folder.
shot() {
    local file=$SHOTS/$TEST_NAME-$1.png
    host import -window root "$WORK/user/shot.png" || fail "import failed"
    if [[ -n ${2:-} ]]; then
        convert "$WORK/user/shot.png" -crop "$2" +repage "$file"
    else
        cp "$WORK/user/shot.png" "$file"
    fi
    echo "$file"
}

# key NAME...: keys (X keysym names) as the compositor's keyboard types them.
key() { host xdotool key --delay 100 "$@" || fail "xdotool key $* failed"; }

# mouse_to X Y / mouse_by DX DY: the host's pointer, on the Xvfb's screen.
mouse_to() { host xdotool mousemove "$1" "$2" || fail "xdotool mousemove $* failed"; }
mouse_by() { host xdotool mousemove_relative -- "$1" "$2" || fail "xdotool mousemove_relative $* failed"; }

# scene_in WxH+X+Y: the show has drawn there: at least half of it is the night sky's black, and
# not all of it (KWin's empty desktop is black).
scene_in() {
    local size=${1%%+*} black
    black=$(count_colour "$(shot wait "$1")" 000000)
    ((black * 2 >= ${size%x*} * ${size#*x} && black < ${size%x*} * ${size#*x}))
}

# wait_scene WxH+X+Y [SECONDS]: waits for the scene to be drawn there; SEEN is when it was seen.
wait_scene() {
    poll "${2:-40}" scene_in "$1" || fail "the scene did not appear in $1"
    SEEN=$(now_ms)
}

# expect_frames_in WxH+X+Y 'SETUP LINES': three screenshots of that part, half a second apart, show
# zerpo-sim's frames going forward. The show ticks every 20 ms at most from a little before its
# first frame was seen (late ticks merge, never more): zerpo-sim draws ticks 0 to the fewer of
# those since the start (START_MS) and those since then, with 5 s for its first frame to show.
expect_frames_in() {
    local area=$1 setup=$2 files=() i last
    for i in 1 2 3; do
        ((i == 1)) || sleep 0.5
        files+=("$(shot "frame-$i" "$area")")
    done
    expect_running "the show ended by itself"
    last=$((($(now_ms) - START_MS) / 20 + 5))
    ((last <= ($(now_ms) - SEEN) / 20 + 250)) || last=$((($(now_ms) - SEEN) / 20 + 250))
    expect_sim_frames "$last" "$setup" "${files[@]}"
}

# expect_covered WxH+X+Y RRGGBB [OTHERS]: every pixel there has the colour, but for at most OTHERS
# (a compositor's own arrow).
expect_covered() {
    local area=$1 size=${1%%+*} others=${3:-0} file
    file=$(shot cover "$area")
    (($(count_colour "$file" "$2") >= ${size%x*} * ${size#*x} - others)) || fail "$area is not wholly #$2 (see $file)"
}

# Damage in a WAYLAND_DEBUG trace (the program's standard error in $WORK/zerpo.out).
# whole_damage_commits: of the surface that commits most (the scene), the commits after its first
# that damage the whole buffer, and how many commits it made: "WHOLE COMMITS". A buffer of a new
# size (a configure, a new scale) is new everywhere, and a buffer's first commit may be damaged
# whole too (the show has just made it): neither counts.
whole_damage_commits() {
    awk '
        match($0, /wl_shm_pool@[0-9]+\.create_buffer\(new id wl_buffer@[0-9]+, -?[0-9]+, [0-9]+, [0-9]+/) {
            split(substr($0, RSTART, RLENGTH), a, /[@(, ]+/); width[a[6]] = a[8] + 0; height[a[6]] = a[9] + 0; fresh[a[6]] = 1
        }
        match($0, /wl_surface@[0-9]+\.attach\(wl_buffer@[0-9]+/) {
            split(substr($0, RSTART, RLENGTH), a, /[@.(]/); attached[a[2]] = a[5]
        }
        match($0, /wl_surface@[0-9]+\.damage_buffer\(-?[0-9]+, -?[0-9]+, [0-9]+, [0-9]+\)/) {
            split(substr($0, RSTART, RLENGTH), a, /[@.(), ]+/); s = a[2]; b = attached[s]
            if (b != "" && a[4] + 0 <= 0 && a[5] + 0 <= 0 && a[6] + 0 >= width[b] && a[7] + 0 >= height[b]) whole[s] = 1
        }
        match($0, /wl_surface@[0-9]+\.commit\(\)/) {
            split(substr($0, RSTART, RLENGTH), a, /[@.]/); s = a[2]; b = attached[s]
            if (b != "") {
                size = width[b] "x" height[b]
                commits[s]++
                if (commits[s] > 1 && whole[s] && size == last[s] && !fresh[b]) wholes[s]++
                last[s] = size
                fresh[b] = 0
            }
            whole[s] = 0
        }
        END { best = ""; for (s in commits) if (best == "" || commits[s] > commits[best]) best = s
              print wholes[best] + 0, commits[best] + 0 }' "$WORK/zerpo.out"
}
# expect_partial_damage: after its first frame the scene damaged no commit whole, in MIN commits
# or more.
expect_partial_damage() {
    local counts
    counts=($(whole_damage_commits))
    ((counts[1] >= $1)) || fail "the scene committed ${counts[1]} frames in the trace, fewer than $1"
    ((counts[0] == 0)) || fail "${counts[0]} of the scene's ${counts[1]} commits damaged its whole buffer"
    DAMAGE_COMMITS=${counts[1]}
}

# KWin (KDE Plasma), its X11 backend: one window per output, all opened at +0+0. The packaged
# kwin_wayland carries a file capability these containers cannot grant, so a plain copy runs.
# start_kwin WxH OUTPUTS [SCALE]: outputs side by side (the windows moved so), X11-0 the first; a
# session bus for kscreen-doctor. Each start_* sets COMPOSITOR_PID.
start_kwin() {
    local size=$1 outputs=$2 scale=${3:-1}
    cp /usr/bin/kwin_wayland "$WORK/bin/kwin_wayland"
    start_session_bus session
    SESSION_ENV+=(DBUS_SESSION_BUS_ADDRESS="$BUS")
    COMPOSITOR_LOG=$WORK/kwin.log
    local xwayland=()
    # KWin starts its programs once XWayland runs, with its DISPLAY (a program without options:
    # KWin would take them for its own).
    if [[ -n ${XWAYLAND:-} ]]; then
        printf '#!/bin/sh\necho "$DISPLAY" >%s\n' "$WORK/user/x-display" >"$WORK/bin/x-display"
        chmod 755 "$WORK/bin/x-display"
        xwayland=(--xwayland "$WORK/bin/x-display")
    fi
    # KWIN_LOCKSCREEN=1: with KWin's lock screen (org.freedesktop.ScreenSaver on the session bus).
    local lockscreen=(--no-lockscreen)
    [[ -n ${KWIN_LOCKSCREEN:-} ]] && lockscreen=()
    as_user_bg KWIN_COMPOSE=Q QT_QPA_PLATFORM=wayland DISPLAY="$HOST_DISPLAY" \
        "$WORK/bin/kwin_wayland" --x11-display "$HOST_DISPLAY" --socket wayland-1 "${lockscreen[@]}" \
        --no-global-shortcuts --no-kactivities --width "${size%x*}" --height "${size#*x}" \
        --output-count "$outputs" --scale "$scale" "${xwayland[@]}" >"$COMPOSITOR_LOG" 2>&1
    COMPOSITOR_PID=$BG_PID
    wait_wayland
    if [[ -n ${XWAYLAND:-} ]]; then
        poll 20 test -s "$WORK/user/x-display" || fail "KWin started no XWayland"
        X_DISPLAY=$(cat "$WORK/user/x-display")
    fi
    poll 20 has_windows "KDE Wayland Compositor" "$outputs" || fail "KWin opened fewer than $outputs windows"
    side_by_side "KDE Wayland Compositor"
}

# titled TITLE: the compositor's windows whose titles start with TITLE, "ID X Y W H" a line, in the
# order they opened (xdotool's --name finds none of them: they have only a UTF-8 title).
titled() {
    local id rest
    while read -r id rest; do
        [[ $(host xdotool getwindowname "$id") == "$1"* ]] && echo "$id $rest"
    done < <(host_windows | sort -n)
    return 0
}
# has_windows TITLE N: at least N of them.
has_windows() { (($(titled "$1" | wc -l) >= $2)); }

# side_by_side TITLE: the compositor's output windows, which all open at +0+0, moved to lie side by
# side as their outputs do, in the order they opened (their titles may be all the same).
side_by_side() {
    local id w x=0
    while read -r id _ _ w _; do
        host xdotool windowmove "$id" "$x" 0
        x=$((x + w))
    done < <(titled "$1")
}

# kscreen-doctor ARGS...: KWin's outputs changed (or listed) as Plasma's display settings do.
kscreen() { as_user QT_QPA_PLATFORM=wayland timeout 20 kscreen-doctor "$@" >>"$WORK/kscreen.log" 2>&1 || { cat "$WORK/kscreen.log" >&2; fail "kscreen-doctor $* failed"; }; }

# GNOME Shell, nested: one window holding every monitor side by side. It needs a system bus (a
# private one here) besides its session bus, and starts in the overview, which Escape closes.
# start_gnome WxH MONITORS [SCALE]
start_gnome() {
    local size=$1 monitors=$2 scale=${3:-1} scales
    scales=$(printf "%s," $(for ((i = 0; i < monitors; i++)); do echo "$scale"; done))
    start_session_bus session
    SESSION_ENV+=(DBUS_SESSION_BUS_ADDRESS="$BUS")
    start_session_bus system
    COMPOSITOR_LOG=$WORK/gnome-shell.log
    # Without a display manager GNOME says once per user, in a banner over everything, that it
    # cannot lock: this user has been told.
    as_user mkdir -p "$WORK/home/.local/share/gnome-shell"
    as_user touch "$WORK/home/.local/share/gnome-shell/lock-warning-shown"
    as_user_bg DBUS_SYSTEM_BUS_ADDRESS="$BUS" DISPLAY="$HOST_DISPLAY" \
        MUTTER_DEBUG_DUMMY_MODE_SPECS="$size" MUTTER_DEBUG_NUM_DUMMY_MONITORS="$monitors" \
        MUTTER_DEBUG_DUMMY_MONITOR_SCALES="${scales%,}" XDG_SESSION_TYPE=wayland \
        gnome-shell --nested --wayland --wayland-display=wayland-1 >"$COMPOSITOR_LOG" 2>&1
    COMPOSITOR_PID=$BG_PID
    wait_wayland 60
    # XWayland starts with the first X client, on the display GNOME names in its log, for the
    # clients that have the key GNOME writes to the runtime folder.
    if [[ -n ${XWAYLAND:-} ]]; then
        X_DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$COMPOSITOR_LOG" | head -n1)
        poll 10 compgen -G "$WORK/run/.mutter-Xwaylandauth.*" || fail "GNOME wrote no key for XWayland"
        SESSION_ENV+=(XAUTHORITY="$(ls -t "$WORK"/run/.mutter-Xwaylandauth.* | head -n1)")
    fi
    poll 20 has_windows gnome-shell 1 || fail "GNOME Shell opened no window"
    # Out of the overview; the pointer over the last monitor (away from the top left's hot
    # corner, which opens the overview), so that the keys reach GNOME.
    mouse_to $((monitors * ${size%x*} - 100)) $((${size#*x} / 2))
    key Escape
}

# Weston, its X11 backend: one window per output. Idle blanking and locking off, as a user who runs a
# screen saver of their own has them.
# start_weston WxH OUTPUTS [SCALE]
start_weston() {
    local size=$1 outputs=$2 scale=${3:-1}
    printf '[core]\nidle-time=0\nxwayland=%s\n[shell]\nlocking=false\n' "${XWAYLAND:+true}" >"$WORK/weston.ini"
    chmod 644 "$WORK/weston.ini"
    COMPOSITOR_LOG=$WORK/weston.log
    as_user_bg DISPLAY="$HOST_DISPLAY" weston --config="$WORK/weston.ini" --backend=x11-backend.so --use-pixman \
        --socket=wayland-1 --width="${size%x*}" --height="${size#*x}" --output-count="$outputs" \
        --scale="$scale" >"$COMPOSITOR_LOG" 2>&1
    COMPOSITOR_PID=$BG_PID
    wait_wayland
    # XWayland starts with the first X client, on the display Weston names in its log.
    if [[ -n ${XWAYLAND:-} ]]; then
        poll 10 grep -q 'xserver listening on display' "$COMPOSITOR_LOG" || fail "Weston offers no XWayland"
        X_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$COMPOSITOR_LOG" | head -n1)
    fi
    poll 20 has_windows "Weston Compositor" "$outputs" || fail "Weston opened fewer than $outputs windows"
    side_by_side "Weston Compositor"
}
