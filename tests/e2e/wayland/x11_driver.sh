# The X11 path in a Wayland session where the user's environment asks SDL for its Wayland driver
# (SDL_VIDEODRIVER=wayland): the show and a hack still reach X through XWayland. The show's frames
# are zerpo-sim's, pixel for pixel, and a key ends it.
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM X11PROBE
source "$(dirname "$0")/lib.sh"
cp "$5" "$WORK/bin/" && PROBE=$WORK/bin/$(basename "$5")

start_sway 1024x768

# The show as an X client: no compositor to talk to but XWayland.
ZERPO_ENV=(env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=wayland)
started=$(now_ms)
start_zerpo_at_midnight /s
poll 10 has_x_scene_window || fail "no scene window appeared"
files=()
for i in 1 2 3; do
    sleep 1
    files+=("$(shot "show-$i" HEADLESS-1)")
done
expect_running "the show ended by itself"
expect_sim_frames $((($(now_ms) - started) / 20 + 5)) "create 1024 768 0" "${files[@]}"
ok "with SDL_VIDEODRIVER=wayland the show runs through XWayland: zerpo-sim's frames after ${SIM_TICKS[*]} ticks"

key space
expect_exit 0
ok "a key ends it with status 0"

# A hack in an X window of the session, with the compositor in the environment too.
as_user_bg env -u WAYLAND_DISPLAY "$PROBE" window 0 0 640 480 808080 >"$WORK/user/probe-window"
poll 10 test -s "$WORK/user/probe-window" || fail "no probe window"
host=$(cat "$WORK/user/probe-window")
ZERPO_ENV=(SDL_VIDEODRIVER=wayland)
start_zerpo --window-id "$host"
# sway tiles the host window over the output; the scene's black sky replaces its grey.
drawn() { (($(count_colour "$(shot hack HEADLESS-1)" 000000) > 640 * 480)); }
poll 10 drawn || fail "the hack drew nothing into window $host"
expect_running "the hack ended"
kill -TERM "$ZERPO_PID"
expect_exit 0
ok "with SDL_VIDEODRIVER=wayland a hack draws into an X window of the session and ends on SIGTERM"
