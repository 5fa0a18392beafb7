# The show on X screens of every depth. On 16-, 24- and 30-bit TrueColor screens, /s and the hack
# in a window of the test's both show zerpo-sim's frames: exactly at 24 and 30 bits, and within a
# step of a 5-bit channel at 16. A 30-bit screen's own visuals have no SDL window surface, so the
# scene's windows there are 32-bit ones, which must be opaque to a compositing manager. On an 8-bit
# screen of colour maps, /s ends with the error box and the hack without it, both with status 1
# and a one-line error on standard error.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/lib.sh"
SIM=$4
W=512
H=384

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# stop_x: ends the test's host window and the X server start_x started last.
stop_x() {
    [[ -n ${HOST_PID:-} ]] && stop_processes "$HOST_PID"
    stop_processes "$XVFB_PID"
    rm -f "$WORK/display"  # start_x waits for the next server's number there
    HOST='' HOST_PID=''
}

# host_window: a black window of the test's over the whole screen; sets HOST and HOST_PID.
host_window() {
    rm -f "$WORK/host"
    "$PROBE" window 0 0 "$W" "$H" 000000 >"$WORK/host" &
    HOST_PID=$!
    BACKGROUND+=("$HOST_PID")
    poll 5 test -s "$WORK/host" || fail "no host window"
    HOST=$(cat "$WORK/host")
}

# The scene's window: the program's top-level window, or its child in the host's window.
scene_window() {
    if [[ -n ${HOST:-} ]]; then
        xwininfo -id "$HOST" -children | sed -n 's/^ *\(0x[0-9a-f]*\) "ZerpoSCR".*/\1/p' | head -n1
    else
        visible_windows | head -n1
    fi
}

# run NAME ARGS...: the show with the wall clock at midnight, read back three times a third of a
# second apart into $WORK/NAME-1.ppm to -3.ppm; sets LAST_TICK, the most ticks that can have run.
LAST_TICK=0
HOST=
run() {
    local name=$1 started i
    shift
    started=$(now_ms)
    start_zerpo_at_midnight "$@"
    poll 10 sprites_drawn || fail "$name: nothing but black sky on the screen"
    for i in 1 2 3; do
        sleep 0.3
        "$PROBE" grab "$WORK/$name-$i.ppm" || fail "$name: cannot read the screen"
    done
    local last=$((($(now_ms) - started) / 20 + 5))
    if ((last > LAST_TICK)); then LAST_TICK=$last; fi
    convert "$WORK/$name-1.ppm" "$SHOTS/$TEST_NAME-$name.png"
    local scene
    scene=$(scene_window)
    [[ -n $scene ]] || fail "$name: no scene window"
    if xwininfo -id "$scene" | grep -q 'Depth: 32'; then
        local translucent
        translucent=$("$PROBE" alpha "$scene") || fail "$name: cannot read the scene's window"
        ((translucent == 0)) || fail "$name: $translucent pixels of the 32-bit scene window are not opaque"
        ok "$name: the 32-bit scene window is opaque"
    fi
    kill -TERM "$WINDOW_PID"
    expect_exit 0
}

for depth in 16 24 30; do
    start_x "${W}x${H}x$depth"
    XVFB_PID=${BACKGROUND[-1]}
    run "$depth-s" /s
    host_window
    run "$depth-hack" --window-id "$HOST"
    stop_x
done

# zerpo-sim's frames of the same show, in the form the probe compares.
for kind in s hack; do
    mkdir "$WORK/sim-$kind"
    {
        [[ $kind == s ]] && echo "create $W $H 0" || echo "create $W $H 0 preview"
        for ((n = 0; n <= LAST_TICK; n++)); do printf 'frame %s/%d.png\ntick\n' "$WORK/sim-$kind" "$n"; done
    } | "$SIM" || fail "zerpo-sim failed"
    convert "$WORK/sim-$kind/%d.png[0-$LAST_TICK]" "$WORK/sim-$kind/%d.ppm" || fail "cannot convert zerpo-sim's frames"
done

for depth in 16 24 30; do
    tolerance=0
    ((depth == 16)) && tolerance=8
    for kind in s hack; do
        frames=()
        for ((n = 0; n <= LAST_TICK; n++)); do frames+=("$WORK/sim-$kind/$n.ppm"); done
        ticks=()
        for i in 1 2 3; do
            tick=$("$PROBE" match "$tolerance" "$WORK/$depth-$kind-$i.ppm" "${frames[@]}") && ticks+=("$tick")
        done
        # A screen read while a frame is put on it can catch half of it: one of three may differ.
        ((${#ticks[@]} >= 2)) ||
            fail "$depth bits, $kind: fewer than two readings equal a frame of zerpo-sim within $tolerance (ticks 0 to $LAST_TICK; see $SHOTS/$TEST_NAME-$depth-$kind.png)"
        ok "$depth bits, $kind: the screen shows zerpo-sim's frames after ${ticks[*]} ticks (within $tolerance a channel)"
    done
done

# 8 bits: no visual the scene can draw in.
start_x "${W}x${H}x8"
XVFB_PID=${BACKGROUND[-1]}
one_error_line() {
    local lines
    lines=$(grep -c '^zerpo: ' "$WORK/zerpo.out" || true)
    ((lines == 1)) || fail "$1: $lines error lines on standard error"
    grep -q '^zerpo: この X 画面 (深さ 8 ビット) には描画に使える TrueColor のビジュアル' "$WORK/zerpo.out" ||
        fail "$1: standard error says $(cat "$WORK/zerpo.out")"
}
start_zerpo /s
wait_window
poll 5 test -s "$ZERPO_DIALOG_LOG" || fail "/s: no box"
[[ $(last_dialog) == "error"$'\t'"アプリケーション エラー"$'\t'"EOSError"*"この X 画面 (深さ 8 ビット)"* ]] ||
    fail "/s: the box says $(last_dialog)"
"$PROBE" close "$WIN"
expect_exit 1
one_error_line /s
ok "8 bits, /s: the error box, one line on standard error, status 1"

rm -f "$ZERPO_DIALOG_LOG"
host_window
start_zerpo --window-id "$HOST"
expect_exit 1
one_error_line --window-id
[[ ! -e $ZERPO_DIALOG_LOG ]] || fail "--window-id: a box: $(last_dialog)"
ok "8 bits, --window-id: one line on standard error, no box, status 1"
stop_x
