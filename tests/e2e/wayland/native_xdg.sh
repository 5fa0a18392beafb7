# The show as full-screen xdg toplevels, the variant for compositors without layer-shell (forced
# here on one that has both): the scene's frames are zerpo-sim's, the second output is covered, a
# key ends it.
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/lib.sh"

# sway 1.7 scans a full-screen toplevel's buffer out directly, and then shows pictures older than
# the frames it was given and damaged (the program's buffers are whole and current: with direct
# scan-out off, the same frames show right). Its composited path is the one tested here.
SWAY_OPTIONS=(-D noscanout)
start_sway 1280x720
second=$(add_output 1024x768 1280 0)
scene_drawn() { (($(count_colour "$(shot wait HEADLESS-1)" 000000) > 0)); }
ZERPO_ENV=(ZERPO_WAYLAND_SHELL=xdg)
started=$(now_ms)
start_zerpo_at_midnight /s
poll 10 scene_drawn || fail "the scene did not appear as a toplevel"
sway_windows | grep -q '^zerpo ' || fail "sway manages no zerpo window"
files=()
for i in 1 2 3 4 5; do
    ((i == 1)) || sleep 0.5
    files+=("$(shot "frame-$i" HEADLESS-1)")
done
expect_running "the show ended by itself"
# sway 1.7 now and then keeps showing a full-screen toplevel's older frame for a second or more while
# the program goes on presenting (its frame callbacks keep coming): two screenshots of one frame are
# that, not the show standing still. The distinct ones must be zerpo-sim's, going forward.
ticks=($(sim_ticks $((($(now_ms) - started) / 20 + 5)) "create 1280 720 0" "${files[@]}")) || fail "zerpo-sim failed"
distinct=()
for t in "${ticks[@]}"; do
    ((${#distinct[@]} == 0)) || [[ $t != "${distinct[-1]}" ]] && distinct+=("$t")
done
((${#distinct[@]} >= 2)) || fail "fewer than two different frames of zerpo-sim among the screenshots (ticks ${ticks[*]})"
for ((i = 1; i < ${#distinct[@]}; i++)); do
    ((distinct[i] > distinct[i - 1])) || fail "the screenshots show ticks ${ticks[*]}, not going forward"
done
ok "as full-screen toplevels the show is zerpo-sim's frames after ${distinct[*]} ticks"
(($(count_colour "$(shot cover "$second")" 000000) == 1024 * 768)) || fail "the second output is not covered"
ok "as toplevels the second output is covered"
key Escape
expect_exit 0
ok "a key ends the toplevel show with status 0"

# The keyboard moving between the scene and a cover stays with the show; leaving all of it (here an
# empty workspace over the scene, as an overview opens over it elsewhere) ends the show as a key does.
start_zerpo /s
poll 10 scene_drawn || fail "the show did not appear again"
as_user_bg wtype -s 15000  # a keyboard in the seat, pressing nothing
sleep 1
swaymsg_ focus output "$second" >/dev/null
sleep 0.5
swaymsg_ focus output HEADLESS-1 >/dev/null
sleep 0.5
expect_running "the keyboard moved from the scene to the cover and back"
ok "the keyboard moves between the scene and a cover without ending the show"
swaymsg_ workspace 9 >/dev/null
expect_exit 0 5
ok "the keyboard leaving every surface of the show ends it with status 0"
