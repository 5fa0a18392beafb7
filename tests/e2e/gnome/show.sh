# The native show on GNOME Shell with two monitors at one scale (1 or 2), as full-screen windows (GNOME
# has no layer-shell): the scene on the first monitor is zerpo-sim's frames at that scale, the second
# monitor has a black cover, and after the first frame no commit damages the scene's whole buffer
# while only sprites move (a WAYLAND_DEBUG trace). A key ends the show with status 0, and so does
# Super, GNOME's own key for its overview, which takes the keyboard from every window.
# Arguments: ZERPO SHOTS_FOLDER ZERPO_SIM SCALE
source "$(dirname "$0")/../nested/lib.sh"
scale=$4

start_xvfb 3840x1080
start_gnome 1920x1080 2 "$scale"
first=1920x1080+0+0 second=1920x1080+1920+0

ZERPO_ENV=(WAYLAND_DEBUG=1)
started=$(now_ms)
start_zerpo_at_midnight /s
poll 15 scene_in "$first" || fail "the scene did not appear on the first monitor"
expect_frames_in "$first" $'scale '"$scale"$'\ncreate 1920 1080 0' "$started"
ok "at scale $scale the scene is zerpo-sim's frames at $scale after ${SIM_TICKS[*]} ticks"
expect_covered "$second" 000000
ok "the second monitor has a black cover"
expect_partial_damage 20
ok "none of the scene's $DAMAGE_COMMITS commits after its first damaged the whole buffer"
key space
expect_exit 0
ok "a key ends the show with status 0"

ZERPO_ENV=()
start_zerpo /s
poll 15 scene_in "$first" || fail "the scene did not appear the second time"
settle
expect_running "the show ended before Super"
key super
expect_exit 0
ok "Super (the overview) ends the show with status 0"
