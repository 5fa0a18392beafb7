# swaylock locks over the native show, and without it: its surface covers the output, and the show
# ends with status 0 as the locker takes the keyboard (sway 1.7 takes the keyboard from the show's
# surface and gives it back at once, and keeps the older overlay surface, the show's, on top).
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/lib.sh"
command -v swaylock >/dev/null || { echo "SKIP: swaylock is not installed"; exit 77; }

start_sway 1280x720
# A keyboard for the whole test, as a session has: wtype's virtual keyboard lives while it waits to
# type its one key (F24, which nothing binds), long after the test.
as_user_bg wtype -s 100000 -k F24
blue() { (($(count_colour "$(shot "locked-$1" HEADLESS-1)" 0000ff) == 1280 * 720)); }
lock() {
    as_user swaylock -f -c 0000ff >>"$WORK/swaylock.log" 2>&1 || fail "swaylock failed: $(cat "$WORK/swaylock.log")"
    poll 5 blue "$1" || fail "swaylock's colour does not cover the output $1 the show; zerpo: $(running ${ZERPO_PID:-0} && echo runs)"
}
unlock() {
    pkill -USR1 -x swaylock
    poll 5 eval '! pgrep -x swaylock' || fail "swaylock does not end on SIGUSR1"
}

lock without
unlock
ok "swaylock locks without the show"

scene_drawn() { (($(count_colour "$(shot scene HEADLESS-1)" 000000) > 1280 * 720 / 2)); }
start_zerpo /s
poll 10 scene_drawn || fail "the scene did not appear"
lock with
expect_exit 0 5
ok "swaylock locks over the native show, which ends"
unlock
