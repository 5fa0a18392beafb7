# The native show on KWin with two outputs at one scale (1, 2 or 1.5, fractional): the scene on the
# first output is zerpo-sim's frames at that scale, pixel for pixel, the second output has a black
# cover, and a key ends the show with status 0.
# Arguments: ZERPO SHOTS_FOLDER ZERPO_SIM SCALE WxH (each output's size in the layout)
source "$(dirname "$0")/../nested/lib.sh"
scale=$4 size=$5
# The cases run side by side: each names its screenshots.
TEST_NAME=frames-$scale

# Each output's window has its size in the layout times the scale, in device pixels.
w=$(awk -v s="$scale" -v n="${size%x*}" 'BEGIN { print n * s }') h=$(awk -v s="$scale" -v n="${size#*x}" 'BEGIN { print n * s }')
start_xvfb $((2 * w))x$h
start_kwin "$size" 2 "$scale"
first=${w}x$h+0+0 second=${w}x$h+$w+0
# The pointer rests on the second output, away from the scene.
mouse_to $((w + w / 2)) $((h / 2))
START_MS=$(now_ms)
start_zerpo_at_midnight /s
wait_scene "$first"
expect_frames_in "$first" $'scale '"$scale"$'\ncreate '"$w $h"' 0'
ok "at scale $scale the scene is zerpo-sim's frames at $scale after ${SIM_TICKS[*]} ticks"
expect_covered "$second" 000000
ok "the second output has a black cover"
key space
expect_exit 0
ok "a key ends the show with status 0"
