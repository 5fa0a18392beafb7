# Lockers lock over the X11 show. Each locker of the table locks first without a show (so that no
# case passes by a lock that never works), then while the show runs: the locker's own status says
# locked, the whole screen shows the locker's window (no sprite of the show, none of the bare
# root), and the show has ended with status 0, yielding as the locker took the keyboard. Lockers:
# i3lock by hand and under xss-lock (after the server's idle time), XScreenSaver by command and
# after its own idle time, mate-screensaver by command.
source "$(dirname "$0")/lib.sh"
((EUID == 0)) || { echo "SKIP: the lockers need a user of their own (root)"; exit 77; }
for program in i3lock xss-lock xscreensaver xscreensaver-command mate-screensaver mate-screensaver-command; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done
unset XSCREENSAVER_WINDOW
W=800 H=600
start_x ${W}x${H}x24
start_wm

# XScreenSaver locks for a plain user only (it drops root); mate-screensaver runs on a bus and
# settings of the test's own.
USER_NAME=zerpo-lock
id "$USER_NAME" >/dev/null 2>&1 || useradd -m "$USER_NAME" || fail "cannot make the user $USER_NAME"
HOME_DIR=$WORK/home
mkdir -m 755 "$HOME_DIR"
chmod 755 "$WORK"
as_user() { runuser -u "$USER_NAME" -- env DISPLAY="$DISPLAY" HOME="$HOME_DIR" "$@"; }
export XDG_CONFIG_HOME=$WORK/config GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1 GTK_A11Y=none
dbus-daemon --session --nofork --address="unix:path=$WORK/bus" >/dev/null 2>&1 &
BACKGROUND+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/bus
poll 10 test -S "$WORK/bus" || fail "no session bus"

# covered_by RRGGBB: the whole screen shows that colour.
covered_by() { [[ $(pixels 0 0 "$W" "$H" "$1" | cut -d' ' -f1) == $((W * H)) ]]; }
LOCKER_PID=
stop_locker() {
    [[ -n $LOCKER_PID ]] && stop_processes $LOCKER_PID
    LOCKER_PID=
}

# Each locker: lock_NAME locks (or readies the lock that idleness brings), locked_NAME asks the
# locker, unlock_NAME ends the lock; COLOUR_NAME is what its window shows.
lock_i3lock() {
    i3lock -n -c 0000ff >"$WORK/i3lock.log" 2>&1 &
    LOCKER_PID=$!
}
locked_i3lock() { running "$LOCKER_PID" && sleep 1 && running "$LOCKER_PID"; }  # it ends when it cannot grab
# i3lock runs as two processes.
unlock_i3lock() {
    pkill -x i3lock || true
    poll 5 eval '! pgrep -x i3lock' || fail "i3lock does not end"
    LOCKER_PID=
}
COLOUR_i3lock=0000ff

# xss-lock runs the locker when the server's own screen saver starts. Without logind it ends
# after starting it (a failed assertion about the session's locked hint): the lock stays.
lock_xss_lock() {
    xset s 2 0
    xss-lock -- i3lock -n -c 0000ff >"$WORK/xss-lock.log" 2>&1 &
    BACKGROUND+=($!)
}
locked_xss_lock() { LOCKER_PID=$(pgrep -x i3lock | head -n1) && [[ -n $LOCKER_PID ]] && locked_i3lock; }
unlock_xss_lock() {
    xset s reset s off
    pkill -x xss-lock || true
    unlock_i3lock
}
COLOUR_xss_lock=0000ff

xscreensaver_config() {
    cat >"$HOME_DIR/.xscreensaver" <<CONFIG
mode:		blank
timeout:	$1
lock:		True
lockTimeout:	0:00:00
splash:		False
fade:		False
unfade:		False
CONFIG
    chown -R "$USER_NAME" "$HOME_DIR"
    as_user xscreensaver --no-splash --verbose >>"$WORK/xscreensaver.log" 2>&1 &
    LOCKER_PID=$!
    poll 20 as_user xscreensaver-command -version || fail "XScreenSaver did not start: $(tail -n 5 "$WORK/xscreensaver.log")"
}
lock_xscreensaver() {
    xscreensaver_config 1:00:00
    as_user xscreensaver-command -lock >/dev/null || fail "xscreensaver-command -lock failed"
}
locked_xscreensaver() { as_user xscreensaver-command -time | grep -q 'screen locked'; }
unlock_xscreensaver() { stop_processes $(pgrep -u "$USER_NAME" -x xscreensaver) $(pgrep -u "$USER_NAME"); LOCKER_PID=; }
COLOUR_xscreensaver=000000
# Its own lock after 5 s without input: the show is no input.
lock_xscreensaver_idle() { xscreensaver_config 0:00:05; }
locked_xscreensaver_idle() { locked_xscreensaver; }
unlock_xscreensaver_idle() { unlock_xscreensaver; }
COLOUR_xscreensaver_idle=000000

lock_mate() {
    gsettings set org.mate.screensaver mode blank-only
    gsettings set org.mate.screensaver lock-enabled true
    mate-screensaver --no-daemon >>"$WORK/mate.log" 2>&1 &
    LOCKER_PID=$!
    poll 10 mate-screensaver-command --query || fail "mate-screensaver does not answer: $(tail -n 3 "$WORK/mate.log")"
    mate-screensaver-command -l >/dev/null || fail "mate-screensaver-command -l failed"
}
locked_mate() { mate-screensaver-command -q | grep -q 'is active'; }
unlock_mate() { stop_locker; }
COLOUR_mate=000000

# locker | how it locks
for locker in i3lock xss_lock xscreensaver xscreensaver_idle mate; do
    colour=COLOUR_$locker
    for show in without with; do
        if [[ $show == with ]]; then
            start_zerpo /s
            wait_window
            poll 5 sprites_drawn || fail "no show on the screen"
        fi
        "lock_$locker"
        poll 20 "locked_$locker" || fail "$locker did not lock $show the show"
        if [[ $show == with ]]; then
            expect_exit 0 5
        fi
        poll 5 covered_by "${!colour}" || fail "$locker's window does not cover the screen $show the show (see $(shot "$locker-$show"))"
        "unlock_$locker"
        ok "$locker locks $show the show"
    done
done

# A show started behind a lock ends at once: the keyboard is the locker's.
lock_i3lock
poll 20 locked_i3lock || fail "i3lock did not lock"
start_zerpo /s
expect_exit 0 10
covered_by 0000ff || fail "i3lock's window does not cover the screen after the show (see $(shot behind))"
unlock_i3lock
ok "a show started behind i3lock's lock ends at once"
