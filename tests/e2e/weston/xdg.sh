# The native show on Weston, which has no layer-shell: full-screen toplevels on two outputs. The
# scene is zerpo-sim's frames, the second output has a black cover, after the first frame no commit
# damages the scene's whole buffer while only sprites move (a WAYLAND_DEBUG trace), and a key ends
# the show with status 0.
# Arguments: ZERPO SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/../nested/lib.sh"

start_xvfb 2560x720
start_weston 1280x720 2
first=1280x720+0+0 second=1280x720+1280+0
# The pointer rests on the second output: Weston's keyboard follows the X focus, which follows it.
mouse_to 1900 360

ZERPO_ENV=(WAYLAND_DEBUG=1)
START_MS=$(now_ms)
start_zerpo_at_midnight /s
wait_scene "$first"
expect_frames_in "$first" $'create 1280 720 0'
ok "as a full-screen toplevel the scene is zerpo-sim's frames after ${SIM_TICKS[*]} ticks"
expect_covered "$second" 000000
ok "the second output has a black cover"
expect_partial_damage 20
ok "none of the scene's $DAMAGE_COMMITS commits after its first damaged the whole buffer"
key Escape
expect_exit 0
ok "a key ends the show with status 0"
