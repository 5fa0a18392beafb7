# SIGTERM and SIGINT end every mode promptly, whether a scene or a box is up: the show, the
# settings dialog and the password message with status 0, an error box with the error's status 1.
# A box that cannot be shown (no display) is a failure, status 1, in /a as in /c. A GDK_SCALE the
# program refuses leaves the dialogs at a visible size.
source "$(dirname "$0")/lib.sh"

start_x
start_wm

# arguments | the status after either signal
cases=(
    "/s|0"
    "/c|0"
    "/a|0"
    "/p 0x1FFFFFF0|1"
)
for case in "${cases[@]}"; do
    IFS='|' read -r args status <<<"$case"
    for signal in TERM INT; do
        # shellcheck disable=SC2086 # the arguments are words
        start_zerpo $args
        wait_window
        settle
        kill -s "$signal" "$ZERPO_PID"
        expect_exit "$status" 5
        ok "$args: SIG$signal ends it with status $status"
    done
done

# Another client holds the server (a locker retrying its grabs): the show's requests wait, and
# SIGTERM still ends it, with status 0.
start_zerpo /s
wait_window
settle
"$PROBE" hold >"$WORK/hold.out" &
HOLD_PID=$!
BACKGROUND+=("$HOLD_PID")
poll 5 grep -q held "$WORK/hold.out" || fail "the server is not held"
settle
kill -s TERM "$ZERPO_PID"
expect_exit 0 5
kill "$HOLD_PID"
wait "$HOLD_PID" || true
ok "/s with the server held by another client: SIGTERM ends it with status 0"

# Without a display nothing is shown: the text goes to standard error and the status says so.
for args in /a /c; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$ZERPO" $args >"$WORK/out" 2>"$WORK/err" || status=$?
    ((status == 1)) || fail "$args without a display: status $status, expected 1"
    grep -q "X ディスプレイに接続できません" "$WORK/err" || fail "$args without a display: $(cat "$WORK/err")"
    ok "$args without a display: status 1"
done

# GTK would take a negative scale as it is and draw a window of one pixel.
for scale in -1 -96 abc; do
    for args in /a /c; do
        GDK_SCALE=$scale start_zerpo $args
        wait_window
        read -r _ _ width height < <(geometry "$WIN")
        ((width >= 100 && height >= 50)) || fail "GDK_SCALE=$scale $args: a window of ${width}x$height"
        ! grep -q BUG "$WORK/zerpo.out" || fail "GDK_SCALE=$scale $args: $(cat "$WORK/zerpo.out")"
        kill -s TERM "$ZERPO_PID"
        expect_exit 0 5
        ok "GDK_SCALE=$scale $args: a window of ${width}x$height"
    done
done
