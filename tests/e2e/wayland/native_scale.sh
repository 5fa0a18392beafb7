# The native show on an output at scale 2: drawn in device pixels from the 2x pictures, its frames
# equal zerpo-sim's at scale 2; then the same show as full-screen xdg toplevels (the variant for
# compositors without layer-shell) at scale 1 over two outputs, and SIGTERM ends it with status 0.
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/lib.sh"

start_sway 1280x720 2
started=$(now_ms)
start_zerpo_at_midnight /s
scene_drawn() { (($(count_colour "$(shot wait HEADLESS-1)" 000000) > 0)); }
poll 10 scene_drawn || fail "the scene did not appear"
files=()
for i in 1 2 3; do
    ((i == 1)) || sleep 0.5
    files+=("$(shot "scale2-$i" HEADLESS-1)")
done
[[ $(identify -format '%wx%h' "${files[0]}") == 1280x720 ]] || fail "the screenshot is not in device pixels"
expect_sim_frames $((($(now_ms) - started) / 20 + 5)) $'scale 2\ncreate 1280 720 0' "${files[@]}"
ok "at scale 2 the show is zerpo-sim's frames at scale 2 after ${SIM_TICKS[*]} ticks"
kill -TERM "$WINDOW_PID"
expect_exit 0
ok "SIGTERM ends the show with status 0"

# The xdg-toplevel variant, on the output at scale 2 and a second one at scale 1.
second=$(add_output 1024x768 640 0)
ZERPO_ENV=(ZERPO_WAYLAND_SHELL=xdg)
started=$(now_ms)
start_zerpo_at_midnight /s
poll 10 scene_drawn || fail "the scene did not appear as a toplevel"
sway_windows | grep -q '^zerpo ' || fail "sway manages no zerpo window"
files=()
for i in 1 2 3; do
    ((i == 1)) || sleep 0.5
    files+=("$(shot "xdg-$i" HEADLESS-1)")
done
expect_sim_frames $((($(now_ms) - started) / 20 + 5)) $'scale 2\ncreate 1280 720 0' "${files[@]}"
ok "as full-screen toplevels the show is zerpo-sim's frames after ${SIM_TICKS[*]} ticks"
(($(count_colour "$(shot xdg-cover "$second")" 000000) == 1024 * 768)) || fail "the second output is not covered"
ok "as toplevels the second output is covered"
key Escape
expect_exit 0
ok "a key ends the toplevel show with status 0"
