# The show moves: screenshots a second apart show sprites over a black sky and differ where the
# sprites are. With the wall clock standing at midnight the random seed is known, and each
# screenshot must be, pixel for pixel, zerpo-sim's frame of the same scene after some number of
# ticks, a later one for the later screenshot.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/lib.sh"
SIM=$4

now_ms() { echo $(($(date +%s%N) / 1000000)); }

start_x 1024x768x24
started=$(now_ms)
start_zerpo_at_midnight /s
wait_window
poll 10 sprites_drawn || fail "no sprites drawn"

# Three screenshots a second apart: one spare, as a screenshot taken while a frame is being put on
# the screen can catch half of it.
files=() elapsed=()
for i in 1 2 3; do
    ((i == 1)) || sleep 1
    files+=("$(shot "$i")")
    elapsed+=($(($(now_ms) - started)))
done
expect_running "the show ended by itself"

for file in "${files[@]}"; do
    black=$(convert "$file" -fill white +opaque black -format '%[fx:1-mean]' info:)
    sprites=$(convert "$file" -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:)
    awk -v b="$black" 'BEGIN { exit !(b >= 0.75) }' || fail "only $black of $file is black sky"
    ((sprites > 5000)) || fail "only $sprites pixels of sprites in $file"
done
ok "each screenshot shows sprites over a sky at least 75 % black"

changed=$(compare -metric AE "${files[0]}" "${files[1]}" null: 2>&1 || true)
((changed > 1000)) || fail "screenshots a second apart differ in only $changed pixels"
ok "screenshots a second apart differ in $changed pixels"

# No more ticks can have run than 20 ms periods have passed since the start.
last=$((elapsed[2] / 20 + 5))
ticks=($(bash "$(dirname "$0")/../sim_ticks.sh" "$SIM" "$last" "create 1024 768 0" "${files[@]}")) ||
    fail "zerpo-sim failed"
((${#ticks[@]} >= 2)) || fail "fewer than two screenshots equal a frame of zerpo-sim (ticks 0 to $last)"
for ((i = 1; i < ${#ticks[@]}; i++)); do
    ((ticks[i] > ticks[i - 1])) || fail "the screenshots show ticks ${ticks[*]}, not going forward"
done
ok "the screenshots are zerpo-sim's frames after ${ticks[*]} ticks"
