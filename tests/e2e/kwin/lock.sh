# KWin's lock screen locks over the native show, and without it: asked for on the session bus
# (org.freedesktop.ScreenSaver.Lock), KWin says it is active, and with the show running the show
# ends with status 0 as the lock takes the keyboard, and no sprite of it is left on the output
# (the lock screen is black here: the greeter's Plasma files are not installed, so it cannot be
# unlocked either, and each case has a KWin of its own).
# Arguments: ZERPO SHOTS_FOLDER ZERPO_SIM with|without
source "$(dirname "$0")/../nested/lib.sh"
show=$4
TEST_NAME=lock-$show

start_xvfb 1280x720
KWIN_LOCKSCREEN=1 start_kwin 1280x720 1
output=1280x720+0+0
screensaver() {
    as_user gdbus call --session -d org.freedesktop.ScreenSaver -o /ScreenSaver -m "org.freedesktop.ScreenSaver.$1"
}
active() { [[ $(screensaver GetActive) == "(true,)" ]]; }
active && fail "KWin's lock is active before it was asked for"
if [[ $show == with ]]; then
    start_zerpo /s
    wait_scene "$output"
fi
screensaver Lock >/dev/null || fail "KWin's Lock failed"
poll 10 active || fail "KWin did not lock $show the show"
if [[ $show == with ]]; then
    expect_exit 0 10
fi
# KWin's own arrow may show over the lock.
expect_covered "$output" 000000 400
ok "KWin's lock screen locks $show the show"
