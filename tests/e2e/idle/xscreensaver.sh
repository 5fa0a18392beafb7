# The watcher beside the real XScreenSaver (LXQt's locker) on an X server: unlocked, the show comes;
# once XScreenSaver has locked (xscreensaver-command -lock), the watcher reads the lock from its
# status on the root window and starts no show however long the session stays idle.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
if ! command -v xscreensaver >/dev/null || ! command -v xscreensaver-command >/dev/null; then
    echo "SKIP: xscreensaver is not installed"
    exit 77
fi
source "$(dirname "$0")/lib.sh"

# The daemon refuses to run as root: it runs as a plain user.
USER_NAME=$(id -un)
if ((EUID == 0)); then
    USER_NAME=zerpo-xss
    id "$USER_NAME" >/dev/null 2>&1 || useradd -m "$USER_NAME" || fail "cannot make the user $USER_NAME"
fi
HOME_DIR=$WORK/home
mkdir -m 755 "$HOME_DIR"
chmod 755 "$WORK"
as_user() {
    if ((EUID == 0)); then runuser -u "$USER_NAME" -- env DISPLAY="$DISPLAY" HOME="$HOME_DIR" "$@"
    else env HOME="$HOME_DIR" "$@"; fi
}
cat >"$HOME_DIR/.xscreensaver" <<CONFIG
mode:		blank
timeout:	8:00:00
lock:		False
splash:		False
fade:		False
unfade:		False
CONFIG
chown -R "$USER_NAME" "$HOME_DIR"

start_x 800x600x24
as_user xscreensaver --no-splash >"$WORK/xscreensaver.log" 2>&1 &
BACKGROUND+=($!)
poll 10 as_user xscreensaver-command -time >/dev/null 2>&1 || fail "XScreenSaver did not start: $(cat "$WORK/xscreensaver.log")"
# It sets the server's own saver off as it starts: the watcher starts after it.
sleep 1

start_watcher 2s
wait_event 'show started' 1 10
end_show_with_key
ok "unlocked beside XScreenSaver, the show came after 2 s idle"

as_user xscreensaver-command -lock >"$WORK/lock.out" 2>&1 || fail "xscreensaver-command -lock: $(cat "$WORK/lock.out")"
poll 10 eval 'as_user xscreensaver-command -time | grep -q locked' || fail "XScreenSaver did not lock: $(as_user xscreensaver-command -time)"
# XScreenSaver turns the server's own saver off as it locks; the watcher's idle signal here may be
# that saver, so it gets its time back.
xset s 2
# The user at the lock screen, then idle behind it.
xdotool key shift
shows=$(count_event 'show started')
wait_event 'locked XScreenSaver' 1 10
sleep 3
[[ $(count_event 'show started') == "$shows" ]] || fail "a show started behind XScreenSaver's lock: $(events | paste -sd, -)"
ok "locked by XScreenSaver and idle: no show ($(as_user xscreensaver-command -time))"
