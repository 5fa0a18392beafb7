# The desktop entry under Debian's mate-screensaver (the service MATE's settings drive, which finds
# themes through Categories=Screensaver entries and runs them from /usr/libexec/xscreensaver):
# activated by command it runs `zerpo --screensaver-entry` in its window, the scene shows and
# moves, and deactivation ends it. The same entry launched from a menu (no $XSCREENSAVER_WINDOW)
# runs the full-screen show, which a key ends with status 0.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER BUILD_FOLDER. With ZERPO_INSTALLED=1 the program and the
# entry are the installed package's; otherwise a private mount namespace puts the built program
# where the service looks (which needs root).
if ! command -v mate-screensaver >/dev/null; then
    echo "SKIP: mate-screensaver is not installed"
    exit 77
fi
SOURCE_DIR=$(cd "$(dirname "$0")/../../.." && pwd)
if [[ ${ZERPO_INSTALLED:-} != 1 && -z ${ZERPO_MATE_MOUNTS:-} ]]; then
    ((EUID == 0)) && unshare --mount true 2>/dev/null || { echo "SKIP: no mount namespace for the built program"; exit 77; }
    ZERPO_MATE_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/common.sh"
unset XSCREENSAVER_WINDOW DBUS_SESSION_BUS_ADDRESS
HACK=/usr/libexec/xscreensaver/zerpo
if [[ ${ZERPO_INSTALLED:-} == 1 ]]; then
    ENTRY=/usr/share/applications/screensavers/zerpo.desktop
else
    mkdir -p "$WORK/libexec" "$WORK/share/applications/screensavers"
    cp "$ZERPO" "$WORK/libexec/zerpo"
    mount --bind "$WORK/libexec" /usr/libexec/xscreensaver || fail "cannot put the program in /usr/libexec/xscreensaver"
    ENTRY=$WORK/share/applications/screensavers/zerpo.desktop
    cp "$SOURCE_DIR/packaging/linux/zerpo.desktop" "$ENTRY"
    export XDG_DATA_DIRS=$WORK/share:/usr/share
fi
# Settings in a file of the test's own, a bus of its own; no accessibility bus left behind.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1 GTK_A11Y=none
mkdir -p "$HOME"
dbus-daemon --session --nofork --address="unix:path=$WORK/bus" >/dev/null 2>&1 &
BACKGROUND+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/bus
poll 10 test -S "$WORK/bus" || fail "no session bus"

start_x 800x600x24
gsettings set org.mate.screensaver themes "['screensavers-zerpo']"
gsettings set org.mate.screensaver mode single
gsettings set org.mate.screensaver lock-enabled false
mate-screensaver --no-daemon >"$WORK/mate.log" 2>&1 &
BACKGROUND+=($!)
poll 10 mate-screensaver-command --query || fail "mate-screensaver does not answer: $(tail -n 3 "$WORK/mate.log")"

theme_pid() { pgrep -f "^$HACK --screensaver-entry" | head -n1; }
mate-screensaver-command --activate >/dev/null || fail "mate-screensaver-command --activate failed"
poll 10 theme_pid || fail "mate-screensaver started no zerpo: $(tail -n 3 "$WORK/mate.log")"
pid=$(theme_pid)
window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[[ -n $window ]] || fail "the service gave no XSCREENSAVER_WINDOW"
moving() {
    local a b
    a=$(shot mate-1)
    sleep 0.5
    b=$(shot mate-2)
    (($(lit_pixels "$b" 800x600+0+0) > 1000)) && ! cmp -s "$a" "$b"
}
poll 10 moving || fail "no moving scene on the screen"
ok "mate-screensaver runs '$HACK --screensaver-entry' in its window $window; the scene moves"
mate-screensaver-command --deactivate >/dev/null
poll 10 not_running "$pid" || fail "zerpo outlived the deactivation"
ok "deactivation ends it"

# Launched from a menu: the launcher runs the entry's Exec line without a host's window.
gio launch "$ENTRY" || fail "gio launch failed"
poll 10 theme_pid || fail "the launch started no zerpo"
WINDOW_PID=$(theme_pid)
poll 10 has_window_at 0 0 800 600 || fail "no full-screen show window"
settle
xdotool key space
poll 10 not_running "$WINDOW_PID" || fail "a key did not end the launched show"
# The Exec line run as our own child, for its status.
read -r -a exec_line < <(sed -n 's/^Exec=//p' "$ENTRY")
ZERPO=${exec_line[0]}
start_zerpo "${exec_line[@]:1}"
wait_window
[[ $(geometry "$WIN") == "0 0 800 600" ]] || fail "the show's window is $(geometry "$WIN")"
settle
xdotool key space
expect_exit 0
ok "launched from a menu the entry runs the show; a key ends it with status 0"
