# The native show on an output at scale 2: drawn in device pixels from the 2x pictures, its frames
# equal zerpo-sim's at scale 2; SIGTERM ends it with status 0.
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
