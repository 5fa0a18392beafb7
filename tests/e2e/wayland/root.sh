# --root in a Wayland session: XWayland has no desktop to draw on (its root lies under the
# compositor's outputs), so the hack refuses with a line on standard error and status 1, told by
# the server's XWAYLAND extension or by the session in the environment. A host's window, named by
# $XSCREENSAVER_WINDOW or --window-id, still works.
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM X11PROBE
source "$(dirname "$0")/lib.sh"
cp "$5" "$WORK/bin/" && PROBE=$WORK/bin/$(basename "$5")

start_sway 1024x768

for environment in "env -u WAYLAND_DISPLAY" "WAYLAND_DISPLAY=wayland-1"; do
    read -ra ZERPO_ENV <<<"$environment"
    start_zerpo --root
    expect_exit 1
    grep -q -- "--root cannot draw on the desktop of a Wayland session" "$WORK/zerpo.out" ||
        fail "no reason given ($environment): $(cat "$WORK/zerpo.out")"
    (($(wc -l <"$WORK/zerpo.out") == 1)) || fail "more than one line ($environment)"
    ok "--root is refused with status 1 ($environment)"
done

# The host's window: a plain X window that sway tiles over the output.
as_user_bg env -u WAYLAND_DISPLAY "$PROBE" window 0 0 640 480 808080 >"$WORK/user/probe-window"
poll 10 test -s "$WORK/user/probe-window" || fail "no probe window"
host=$(cat "$WORK/user/probe-window")
drawn() { (($(count_colour "$(shot host HEADLESS-1)" 000000) > 640 * 480)); }
grey() { (($(count_colour "$(shot host HEADLESS-1)" 808080) > 640 * 480)); }
poll 10 grey || fail "the host's window is not grey"
for way in "XSCREENSAVER_WINDOW=$host --root" "--window-id $host"; do
    read -ra words <<<"$way"
    ZERPO_ENV=(env -u WAYLAND_DISPLAY)
    [[ ${words[0]} == XSCREENSAVER_WINDOW=* ]] && ZERPO_ENV+=("${words[0]}") && words=("${words[@]:1}")
    start_zerpo "${words[@]}"
    poll 10 drawn || fail "$way drew nothing into the host's window"
    kill -TERM "$ZERPO_PID"
    expect_exit 0
    ok "$way draws into the host's window and ends on SIGTERM"
    # The scene's child window went with the hack: the host shows its own grey again.
    poll 10 grey || fail "the host's window stays black after $way ended"
done
