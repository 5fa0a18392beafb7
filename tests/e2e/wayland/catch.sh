# The catch in the native show, on two outputs at scale 1: with the wall clock standing at midnight
# the first dash (a minute after the start, on the test clock's minute of 20 s) is dash 4, ImgFish4 crossing the scene at its first top,
# 376, 15 px a tick, left to right. A click on it turns the sky navy on the scene and on the cover of
# the second output alike, the show runs on, and a key then ends it with status 0.
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM
source "$(dirname "$0")/lib.sh"

W=1920 H=1080
COVER_W=1024 COVER_H=768
# The clicks go to a place the fish crosses: its box's row 40 (of 49), row 416, lies below
# ImgCloud1's box, which crosses rows 331 to 403 until shortly before the dash, and no other sprite
# that takes clicks covers it from 5 s before the dash to its end in this scene (zerpo-sim's
# "create 1920 1080 0"), with the dash at 20 s as at 60 s.
CLICK_X=960 CLICK_Y=416
MINUTE_MS=20000
ZERPO_ENV+=(ZERPO_TEST_MINUTE_MS=$MINUTE_MS)

start_sway ${W}x${H}
second=$(add_output ${COVER_W}x${COVER_H} $W 0)

# The pointer rests where the clicks go from the start: its first place. Clicks never end the show,
# but a movement does once the dash is over, so none is made: a click that comes too early or too
# late to find the fish is harmless, and a movement racing the dash's end is never needed.
pointer move $CLICK_X $CLICK_Y
started=$(now_ms)
start_zerpo_at_midnight /s
scene_drawn() { (($(count_colour "$(shot wait HEADLESS-1)" 000000) > 0)); }
poll 10 scene_drawn || fail "the scene did not appear"
# The scene appearing under the pointer gives it its first place; a motion to the same place makes
# sure it has one and is no movement.
pointer move $CLICK_X $CLICK_Y
settle
expect_running "the pointer's first place ended the show"
cover=$(shot cover-before "$second")
(($(count_colour "$cover" 000000) == COVER_W * COVER_H)) || fail "the second output is not wholly black before the catch (see $cover)"
ok "the show runs; the second output has a black cover"

# navy_top: the scene's top rows show navy: the sky's colour after the catch (no sprite has it, and
# the sky is black before). A strip is quick to take.
navy_top() {
    as_user grim -g "0,0 ${W}x8" "$WORK/user/strip.png" || return 1
    (($(count_colour "$WORK/user/strip.png" 000080) > W * 8 / 4))
}

# Clicks from shortly before the dash until the sky turns navy, without a pause: the fish's box
# covers the place for only about five ticks (100 ms), so a watcher in the background looks at the
# sky. A left click alone would follow the one before within the double click's time and place, and
# the second of such a pair catches nothing: a right click between them keeps each left one a click
# of its own.
# Only the first dash runs at the top the clicks go to: the steps above must end before it.
(($(now_ms) - started < MINUTE_MS - 5000)) || fail "the steps before the dash took $((($(now_ms) - started) / 1000)) s, past the test clock's minute"
sleep $(((started + MINUTE_MS - 5000 - $(now_ms)) / 1000)) 2>/dev/null || true
expect_running "the show ended before the dash"
rm -f "$WORK/navy"
(until navy_top; do sleep 0.2; done; touch "$WORK/navy") &
BACKGROUND+=($!)
give_up=$((SECONDS + 30))
clicks=0
until [[ -e $WORK/navy ]]; do
    if ((clicks % 50 == 0)); then
        ((SECONDS < give_up)) || fail "no catch within 30 s from 5 s before the dash (see $(shot missed HEADLESS-1))"
        running "$ZERPO_PID" || fail "the show ended while the clicks waited for the dash"
    fi
    pointer click
    pointer press right
    pointer release right
    # A few hundred clicks a second are plenty; a flood would only load the machine.
    pointer sleep 3
    clicks=$((clicks + 1))
done
caught=$((($(now_ms) - started) / 1000))
after=$(shot after HEADLESS-1)
(($(count_colour "$after" 000080) >= W * H * 3 / 4)) || fail "less than 3/4 of the scene is navy after the catch (see $after)"
ok "a click (of $clicks) caught ImgFish4 ${caught} s after the start: the sky is navy (see $after)"

cover_navy() { (($(count_colour "$(shot cover-after "$second")" 000080) == COVER_W * COVER_H)); }
poll 3 cover_navy || fail "the second output's cover did not turn navy (see $SHOTS/$TEST_NAME-cover-after.png)"
ok "the second output's cover is navy too (see $SHOTS/$TEST_NAME-cover-after.png)"

settle
expect_running "the catch ended the show"
ok "the show runs on after the catch"

key space
expect_exit 0
ok "a key ends the show with status 0"
