# The show as a Wayland client of its own, on two outputs at scale 1: its frames are zerpo-sim's,
# pixel for pixel, the other output gets a black cover, and so does an output added during the
# show; the pointer's first place only stores, a second movement over a cover ends the show; a key
# ends it with status 0; SDL_VIDEODRIVER=wayland in the environment changes nothing; the show holds
# no idle inhibitor (swayidle's timeout fires while it runs).
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/lib.sh"

start_sway 1280x720
second=$(add_output 1024x768 1280 0)

# Frames and covers, with the user's SDL setting in the environment.
ZERPO_ENV=(SDL_VIDEODRIVER=wayland)
started=$(now_ms)
start_zerpo_at_midnight /s
scene_drawn() { (($(count_colour "$(shot wait HEADLESS-1)" 000000) > 0)); }
poll 10 scene_drawn || fail "the scene did not appear"
# The native show makes no X window.
! has_x_scene_window || fail "the show went through XWayland"
files=()
for i in 1 2 3; do
    ((i == 1)) || sleep 0.5
    files+=("$(shot "frame-$i" HEADLESS-1)")
done
expect_running "the show ended by itself"
expect_sim_frames $((($(now_ms) - started) / 20 + 5)) "create 1280 720 0" "${files[@]}"
ok "the native show is zerpo-sim's frames after ${SIM_TICKS[*]} ticks (SDL_VIDEODRIVER=wayland set)"
cover=$(shot cover "$second")
(($(count_colour "$cover" 000000) == 1024 * 768)) || fail "the second output is not wholly black"
ok "the second output is covered in the sky's colour"

# An output added during the show gets a cover.
third=$(add_output 800x600 0 720)
third_covered() { (($(count_colour "$(shot added "$third")" 000000) == 800 * 600)); }
poll 5 third_covered || fail "the output added during the show got no cover"
ok "an output added during the show is covered"

# Idle: the compositor's idle timeout still fires.
rm -f "$WORK/user/idle"
as_user_bg swayidle -w timeout 1 "touch $WORK/user/idle" >/dev/null 2>&1
poll 6 test -e "$WORK/user/idle" || fail "swayidle's timeout did not fire while the show ran"
kill "$BG_PID" 2>/dev/null || true
expect_running "the show ended while idle"
ok "swayidle's timeout fires while the show runs"

key space
expect_exit 0
ok "a key ends the show with status 0"

# The pointer: where it first appears only stores; a movement over a cover ends the show. Each
# move is a virtual pointer of its own, which enters where the pointer rests, as one plugged in
# does, then moves. It rests on the scene's output before the show starts.
move() { as_user "$WLPOINTER" move "$1" "$2" || fail "the pointer did not move to $1,$2"; }
move 200 200
ZERPO_ENV=()
start_zerpo /s
poll 10 scene_drawn || fail "the scene did not appear the second time"
settle
move 200 200
sleep 0.5
expect_running "the pointer's first place ended the show"
ok "the pointer's first place only stores"
move 1600 300
expect_exit 0
ok "a second movement, over a cover, ends the show with status 0"
