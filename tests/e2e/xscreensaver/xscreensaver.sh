# The installed hack under the real XScreenSaver daemon: `cmake --install` puts zerpo and zerpo.xml
# where Debian's XScreenSaver keeps them; a home whose programs list holds only zerpo, started with
# the XML's own arguments; -activate shows the scene over the whole screen, moving; -deactivate
# ends the hack. Arguments: ZERPO X11PROBE SHOTS_FOLDER BUILD_FOLDER.
# With ZERPO_INSTALLED=1 the hack is the one a package installed under /usr, and the programs list
# names it as XScreenSaver's own hacks are named: by name alone.
if ! command -v xscreensaver >/dev/null || ! command -v xscreensaver-command >/dev/null; then
    echo "SKIP: xscreensaver is not installed"
    exit 77
fi
source "$(dirname "$0")/common.sh"
BUILD=$4
unset XSCREENSAVER_WINDOW

# The daemon launches no hacks as root: it runs as a plain user, who must reach the installed files.
USER_NAME=$(id -un)
if ((EUID == 0)); then
    USER_NAME=zerpo-xss
    id "$USER_NAME" >/dev/null 2>&1 || useradd -m "$USER_NAME" || fail "cannot make the user $USER_NAME"
fi
as_user() {
    if ((EUID == 0)); then runuser -u "$USER_NAME" -- env DISPLAY="$DISPLAY" HOME="$HOME_DIR" "$@"
    else env HOME="$HOME_DIR" "$@"; fi
}
chmod 755 "$WORK"

if [[ ${ZERPO_INSTALLED:-} == 1 ]]; then
    HACK=/usr/libexec/xscreensaver/zerpo
    XML=/usr/share/xscreensaver/config/zerpo.xml
    COMMAND=zerpo
    : >"$WORK/install.log"
else
    PREFIX=$WORK/prefix
    cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" ||
        fail "cmake --install failed: $(cat "$WORK/install.log")"
    HACK=$PREFIX/libexec/xscreensaver/zerpo
    XML=$PREFIX/share/xscreensaver/config/zerpo.xml
    COMMAND=$HACK
fi
[[ -x $HACK ]] || fail "no hack at $HACK: $(cat "$WORK/install.log")"
[[ -r $XML ]] || fail "no description at $XML"
xmllint --noout "$XML" || fail "zerpo.xml is not well-formed"
[[ $(xmllint --xpath 'string(/screensaver/@name)' "$XML") == zerpo ]] || fail "zerpo.xml names another hack"
ARGS=$(xmllint --xpath 'string(/screensaver/command/@arg)' "$XML")
[[ -n $ARGS ]] || fail "zerpo.xml gives no command arguments"
SCALES=$(xmllint --xpath '//select[@id="scale"]/option/@arg-set' "$XML" | tr -d '"' | sed 's/arg-set=//g' | xargs)
[[ $SCALES == "--scale 1 --scale 2 --scale 3" ]] || fail "the settings offer the scales: $SCALES"
ok "installed as $HACK with its description; command arguments: $ARGS; scales: $SCALES"

HOME_DIR=$WORK/home
mkdir -m 755 "$HOME_DIR"
cat >"$HOME_DIR/.xscreensaver" <<CONFIG
mode:		one
selected:	0
lock:		False
splash:		False
fade:		False
unfade:		False
programs:	$COMMAND $ARGS \\n
CONFIG
chown -R "$USER_NAME" "$HOME_DIR"

start_x 1280x1024x24
as_user xscreensaver --no-splash --verbose >"$WORK/xscreensaver.log" 2>&1 &
BACKGROUND+=($!)
daemon_stop() { as_user xscreensaver-command -exit >/dev/null 2>&1 || true; }
trap 'status=$?; daemon_stop; (exit "$status"); cleanup' EXIT
poll 20 as_user xscreensaver-command -version || fail "the daemon did not start: $(cat "$WORK/xscreensaver.log")"

hack_pid() { pgrep -u "$USER_NAME" -f "^$COMMAND( |$)" | head -n1; }
has_hack() { [[ -n $(hack_pid) ]]; }
as_user xscreensaver-command -activate >/dev/null || fail "-activate failed"
poll 20 has_hack || fail "no hack started: $(tail -n 20 "$WORK/xscreensaver.log")"
HACK_PID=$(hack_pid)

# The daemon's own window covers the screen; the scene is its full-size child.
host=$(tr '\0' '\n' <"/proc/$HACK_PID/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[[ -n $host ]] || fail "the daemon gave the hack no window"
poll 10 scene_child_is "$host" 1280x1024+0+0 ||
    fail "no full-screen scene in the daemon's window: $(xwininfo -id "$host" -children)"

# Black sky with sprites. The clouds stand at the same share of the width and height on any screen:
# some lie right of and below anything a 572 x 628 scene could show.
sky() {
    SKY=$(shot "$1")
    (($(black_percent "$SKY") > 50)) && (($(lit_pixels "$SKY" 580x380+700+644) > 500))
}
poll 10 sky active || fail "no black sky with sprites over the whole screen (see $SKY)"
first=$SKY
# compare prints the count of differing pixels (and fails when there are any).
moved() {
    local differing
    differing=$(compare -metric AE "$first" "$(shot active-later)" null: 2>&1 || true)
    awk -v n="$differing" 'BEGIN { exit !(n > 0) }'
}
poll 10 moved || fail "the scene does not move"
ok "-activate: the scene covers the screen and moves (see $SHOTS/$TEST_NAME-active*.png)"

as_user xscreensaver-command -deactivate >/dev/null || fail "-deactivate failed"
poll 20 not_running "$HACK_PID" || fail "the hack still runs after -deactivate"
! grep -q "^$(basename "$HACK"): " "$WORK/xscreensaver.log" ||
    fail "the hack reported errors: $(grep "^$(basename "$HACK"): " "$WORK/xscreensaver.log")"
ok "-deactivate: the hack has ended, without errors"
