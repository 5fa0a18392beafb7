# Shared by the Wine tests on several monitors (Xorg's dummy driver, as root). Each show gets an
# X server and a Wine session of its own: after its server is killed, Wine can leave an
# input-only window over the second monitor that swallows the pointer's movement. The primary
# monitor never moves: Wine 8's server can crash when it does during the show. Sourced after lib.sh.
. "$(dirname "${BASH_SOURCE[0]}")/../dummy-xorg.sh"

# zw_session NAME AREA...: ends the last session (its saver, Wine's server, the window manager,
# the X server), then starts Xorg with monitors at these areas (WxH+X+Y, the first the primary
# one; MONITORS holds them), openbox and Wine's server, and waits until Wine sees them all.
zw_session() {
    local name=$1
    shift
    [ -n "${ZW_SAVER_PID:-}" ] && kill "$ZW_SAVER_PID" 2>/dev/null
    ZW_SAVER_PID=
    "$ZW_WINESERVER" -k >/dev/null 2>&1  # also a session left on another display by another test
    "$ZW_WINESERVER" -w >/dev/null 2>&1
    [ -n "${ZW_WM:-}" ] && kill "$ZW_WM" 2>/dev/null
    [ -n "${ZW_XVFB:-}" ] && kill "$ZW_XVFB" 2>/dev/null
    wait 2>/dev/null
    ZW_WM= ZW_XVFB=
    dummy_xorg_start "$ZW_TMP/xorg-$name" || zw_fail "Xorg with the dummy driver did not start (see $ZW_TMP/xorg-$name/xorg.log)"
    ZW_XVFB=$DUMMY_XORG_PID  # ended by zw_cleanup
    dummy_xorg_monitors "$@" || zw_fail "xrandr could not set up the monitors $*"
    openbox >/dev/null 2>&1 &
    ZW_WM=$!
    sleep 0.5
    xsetroot -solid '#ff00ff'
    MONITORS=("$@")
    # The server and the session's processes start on the real clock, before any faketime.
    "$ZW_WINESERVER" -p >/dev/null 2>&1
    local until=$((SECONDS + 30))
    until [ "$("$ZW_WINE" "$ZERPO_PROBE" monitors 2>/dev/null | grep -c '^monitor')" = $# ]; do
        [ $SECONDS -lt $until ] || zw_fail "Wine does not see $# monitors: $("$ZW_WINE" "$ZERPO_PROBE" monitors)"
        sleep 1
    done
    zw_log "session $name on $DISPLAY"
}

# Waits until the probe sees exactly these cover rectangles (at most 20 s: Wine notices a change
# of the monitors only after a few seconds).
zw_expect_covers() {
    local want=$* until=$((SECONDS + 20)) got
    while [ $SECONDS -lt $until ]; do
        got=$("$ZW_WINE" "$ZERPO_PROBE" windows TForm1Cover 2>/dev/null | tr -d '\r' | grep -o 'rect=[^ ]*' |
            cut -d= -f2 | sort | xargs)
        [ "$got" = "$(echo $want | tr ' ' '\n' | sort | xargs)" ] && return 0
        sleep 0.25
    done
    zw_fail "covers at '$got', expected '$want'"
}
