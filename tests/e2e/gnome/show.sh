# The native show on GNOME Shell with two monitors at one scale (1 or 2), as full-screen windows (GNOME
# has no layer-shell): the scene on the first monitor is zerpo-sim's frames at that scale, the second
# monitor has a black cover, and after the first frame no commit damages the scene's whole buffer
# while only sprites move (a WAYLAND_DEBUG trace). A key ends the show with status 0, and so does
# Super, GNOME's own key for its overview, which takes the keyboard from every window.
# Arguments: ZERPO SHOTS_FOLDER ZERPO_SIM SCALE WxH (each monitor's mode, in device pixels)
source "$(dirname "$0")/../nested/lib.sh"
scale=$4 mode=$5
# The cases run side by side: each names its screenshots.
TEST_NAME=show-$scale
w=${mode%x*} h=${mode#*x}

start_xvfb $((2 * w))x$h
start_gnome "$mode" 2 "$scale"
first=$mode+0+0 second=$mode+$w+0

ZERPO_ENV=(WAYLAND_DEBUG=1)
START_MS=$(now_ms)
start_zerpo_at_midnight /s
wait_scene "$first"
expect_frames_in "$first" $'scale '"$scale"$'\ncreate '"$w $h"' 0'
ok "at scale $scale the scene is zerpo-sim's frames at $scale after ${SIM_TICKS[*]} ticks"
# GNOME goes on drawing its arrow where the pointer rests until it moves (and GNOME tells the show it
# entered): all else is black.
expect_covered "$second" 000000 $((32 * 32 * scale * scale))
ok "the second monitor has a black cover"
expect_partial_damage 20
ok "none of the scene's $DAMAGE_COMMITS commits after its first damaged the whole buffer"
key space
expect_exit 0
ok "a key ends the show with status 0"

ZERPO_ENV=()
start_zerpo /s
wait_scene "$first"
settle
expect_running "the show ended before Super"
key super
expect_exit 0
ok "Super (the overview) ends the show with status 0"
