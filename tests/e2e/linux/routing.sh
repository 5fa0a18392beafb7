# Pointer routing over the sprites in the running show: a movement onto a cloud goes to the cloud,
# not to the scene, so it does not end the show; a movement onto open sky then does.
source "$(dirname "$0")/lib.sh"

# cloud_point: sets CLOUD_X, CLOUD_Y to the middle of a 40 x 24 area of pure white. Only the
# clouds' pictures have one (no fish has even 24 x 16), and a cloud drifts at most 3 px a tick,
# so the point stays in its box for a good while.
cloud_point() { read -r CLOUD_X CLOUD_Y < <("$PROBE" area ffffff 40 24); }

start_x 1024x768x24
pointer 20 20
start_zerpo /s
wait_window
poll 10 sprites_drawn || fail "no sprites drawn"

# The first movement only stores the start point, and only the scene's own movements do that:
# it has to land on open sky.
read -r sky_x sky_y < <(sky_point 000000) || fail "no open sky on the screen (see $(shot nosky))"
pointer "$sky_x" "$sky_y"
settle
expect_running "the first movement ended the show"

poll 10 cloud_point || fail "no cloud on the screen (see $(shot nocloud))"
pointer "$CLOUD_X" "$CLOUD_Y"
file=$(shot cloud)
# The cloud drifts right, so the pointer is still on cloud when the screenshot is taken.
[[ $(pixels "$CLOUD_X" "$CLOUD_Y" 1 1 000000 | cut -d' ' -f1) == 0 ]] ||
    fail "the pointer at $CLOUD_X,$CLOUD_Y is not on the cloud (see $file)"
settle
expect_running "a movement onto the cloud at $CLOUD_X,$CLOUD_Y ended the show (see $file)"
ok "a movement onto a cloud at $CLOUD_X,$CLOUD_Y does not end the show (see $file)"

read -r x y < <(sky_point 000000 "$sky_x" "$sky_y") || fail "no open sky on the screen (see $(shot nosky))"
pointer "$x" "$y"
expect_exit 0
ok "a movement onto open sky at $x,$y ends it with status 0"
