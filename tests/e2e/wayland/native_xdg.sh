# The show as full-screen xdg toplevels, the variant for compositors without layer-shell (forced
# here on one that has both): the scene's frames are zerpo-sim's, the second output is covered, a
# key ends it.
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/lib.sh"

start_sway 1280x720
second=$(add_output 1024x768 1280 0)
scene_drawn() { (($(count_colour "$(shot wait HEADLESS-1)" 000000) > 0)); }
ZERPO_ENV=(ZERPO_WAYLAND_SHELL=xdg)
started=$(now_ms)
start_zerpo_at_midnight /s
poll 10 scene_drawn || fail "the scene did not appear as a toplevel"
sway_windows | grep -q '^zerpo ' || fail "sway manages no zerpo window"
files=()
for i in 1 2 3; do
    ((i == 1)) || sleep 0.5
    files+=("$(shot "frame-$i" HEADLESS-1)")
done
expect_running "the show ended by itself"
expect_sim_frames $((($(now_ms) - started) / 20 + 5)) "create 1280 720 0" "${files[@]}"
ok "as full-screen toplevels the show is zerpo-sim's frames after ${SIM_TICKS[*]} ticks"
(($(count_colour "$(shot cover "$second")" 000000) == 1024 * 768)) || fail "the second output is not covered"
ok "as toplevels the second output is covered"
key Escape
expect_exit 0
ok "a key ends the toplevel show with status 0"
