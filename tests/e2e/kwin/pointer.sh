# Outputs that KWin changes under a resting pointer, with two outputs side by side (X11-0 with the
# scene, X11-1 with a cover). KWin then moves the pointer itself, which is no movement of the user's:
#   the output under the pointer is switched off (it re-enters at the scene's centre);
#   the scene's output changes scale (a motion to the same place in new logical units);
#   the scene's output is switched off while the pointer rests on the cover (the scene moves there,
#   the pointer re-enters at the same place with new layout coordinates).
# Each leaves the show running, and a real movement afterwards ends it with status 0.
# Arguments: ZERPO SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/../nested/lib.sh"

start_xvfb 2560x720
start_kwin 1280x720 2
on_scene=(640 360) on_cover=(1920 360)

# start_resting X Y AREA: the pointer rests at X, Y of the Xvfb; the show starts and draws its scene
# in AREA; the pointer's first place (where it entered) is taken.
start_resting() {
    mouse_to "$1" "$2"
    start_zerpo /s
    wait_scene "$3"
    settle
    expect_running "the resting pointer ended the show at its start"
}
# still_running_after WHAT: the show runs on a while after KWin made its change.
still_running_after() {
    sleep 1
    expect_running "$1 ended the show"
}
# moving_ends X Y: the user moves the pointer, from X, Y of the Xvfb on, by small steps: the show
# ends with status 0.
moved() { mouse_by 9 7; not_running "$ZERPO_PID"; }
moving_ends() {
    mouse_to "$1" "$2"
    poll 5 moved || fail "the user's movement after the change did not end the show"
    expect_exit 0
}

start_resting "${on_cover[@]}" 1280x720+0+0
kscreen output.X11-1.disable
still_running_after "switching off the output under the pointer"
moving_ends "${on_scene[@]}"
ok "the output under the pointer switched off: the show runs on; a movement then ends it"
kscreen output.X11-1.enable output.X11-1.position.1280,0

start_resting "${on_scene[@]}" 1280x720+0+0
kscreen output.X11-0.scale.2
still_running_after "a new scale of the scene's output under the resting pointer"
moving_ends "${on_scene[@]}"
ok "the scene's output changed scale under the pointer: the show runs on; a movement then ends it"
kscreen output.X11-0.scale.1

start_resting "${on_cover[@]}" 1280x720+0+0
kscreen output.X11-0.disable
wait_scene 1280x720+1280+0
still_running_after "switching off the scene's output"
moving_ends "${on_cover[@]}"
ok "the scene's output switched off under a pointer on the cover: the show runs on; a movement then ends it"
