# The first dash and the catch in the real show. With the wall clock standing at midnight every
# reseed gives seed 0, so the minute timer's first event (60 s after the start) chooses dash 4:
# ImgFish4 crosses at its first top, 376, 15 px a tick, with the pointer shown and pointer
# movement no longer ending the show. A click on it turns the sky navy, hides the pointer again
# and lets the next movement end the show. A wide screen makes the dash last longer (2000 px:
# about 2.7 s), leaving time to try again when a click misses the moving fish.
source "$(dirname "$0")/lib.sh"

W=1920 H=1080
TOP=376
# ImgFish4's green and brown camouflage: no other sprite on the screen before the catch has
# either colour. They span its picture's columns 16 to 75 and rows 2 to 44 (of 79 x 49).
CAMO=4e6b2e,6b4a2b

pointer_shape() { "$PROBE" cursor; }
pointer_shown() { (($(pointer_shape) > 0)); }
pointer_hidden() { (($(pointer_shape) == 0)); }
dash_or_end() { pointer_shown || not_running "$ZERPO_PID"; }
navy_sky() { (($(pixels 0 0 "$W" "$H" 000080 | cut -d' ' -f1) > W * H / 2)); }
# fish: sets FISH_COUNT and, when it shows, FISH_LEFT (its box's left) from the camouflage.
fish() {
    local x0 y0 x1 y1
    read -r FISH_COUNT x0 y0 x1 y1 < <(pixels 0 $((TOP - 50)) "$W" 150 "$CAMO")
    ((FISH_COUNT > 0)) || return 1
    FISH_TOP=$((y0 - 2)) FISH_BOTTOM=$((y1 + 4))
    if ((x0 > 0)); then FISH_LEFT=$((x0 - 16)); else FISH_LEFT=$((x1 - 75)); fi
}
fish_gone() { ! fish; }

start_x ${W}x${H}x24
pointer 20 20
start_zerpo_at_midnight /s
wait_window
poll 10 sprites_drawn || fail "no sprites drawn"
pointer_hidden || fail "the pointer is shown before any dash"

# The first movement only stores the start point; it has to reach the scene, over open sky.
read -r sky_x sky_y < <(sky_point 000000) || fail "no open sky on the screen (see $(shot nosky))"
pointer "$sky_x" "$sky_y"
settle
expect_running "the first movement ended the show"
ok "the show runs with the pointer hidden; the start point is stored"

echo "waiting for the first dash, a minute after the start"
poll 90 dash_or_end || fail "no pointer shown within 90 s: no dash 4"
expect_running "the show ended before the first dash"
# Read its rows once it is wholly in sight (and not behind another sprite).
fish_in_sight() { fish && ((FISH_LEFT >= 0 && FISH_TOP == TOP && FISH_BOTTOM == TOP + 48)); }
poll 2 fish_in_sight || fail "the pointer is shown but ImgFish4 is not in rows $TOP to $((TOP + 48)) (see $(shot nofish))"
before=$(shot before)
ok "dash 4: ImgFish4 runs at top $TOP with the pointer shown (see $before)"

# While the dash runs, a movement over the open sky does not end the show (checked below, once
# the show has had time to end).
read -r x y < <(sky_point 000000 "$sky_x" "$sky_y") || fail "no open sky on the screen (see $(shot nosky))"
pointer "$x" "$y"

# Chase it: read where it is, put the pointer just ahead of its nose and click there, so that the
# fish has come under the pointer by the time the press arrives. A miss (pressed too early or too
# late, or on a cloud) is tried again further on while the dash lasts.
leads=(5 20 -10 35)
attempts=0
until navy_sky; do
    running "$ZERPO_PID" || fail "the show ended during the dash"
    pointer_shown || fail "the dash ended without a catch after $attempts clicks (see $before)"
    fish || continue
    x=$((FISH_LEFT + 79 + leads[attempts % ${#leads[@]}]))
    ((x < W - 10)) || continue
    "$PROBE" click "$x" $((TOP + 24))
    attempts=$((attempts + 1))
    for _ in 1 2 3 4 5 6; do
        navy_sky && break
        sleep 0.03
    done
done
after=$(shot after)
ok "a click on ImgFish4 (attempt $attempts) turns the sky navy (see $after)"

navy=$(convert "$after" -fill black +opaque '#000080' -fill white -opaque '#000080' -format '%[fx:mean]' info:)
awk -v n="$navy" 'BEGIN { exit !(n >= 0.75) }' || fail "only $navy of the screen is navy (see $after)"
poll 2 pointer_hidden || fail "the pointer is still shown after the catch"
expect_running "the catch ended the show"
poll 10 fish_gone || fail "ImgFish4 did not run on out of the screen (see $(shot stuck))"
expect_running "the show ended during the dash"
ok "after the catch the pointer is hidden and ImgFish4 runs on out of the screen"

read -r x y < <(sky_point 000080 "$sky_x" "$sky_y") || fail "no open sky on the screen (see $(shot nosky))"
pointer "$x" "$y"
expect_exit 0
ok "a movement then ends the show with status 0"
