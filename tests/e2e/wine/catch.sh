#!/bin/bash
# The catch in the real program. The wall clock stands at midnight UTC, so every reseed from it
# gives seed 0 and the minute timer's first draw (0) chooses dash 4: a minute after the start (on
# the test clock, whose minute lasts 20 s, so that the test does not wait a real one) ImgFish4
# comes in at the left at its top of 376 and crosses at 15 px a tick. A click on it turns the sky
# navy, and a later movement of the pointer ends the show.
# Skipped (status 77) when faketime cannot reach the Windows program's clock.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/frozen-clock.sh"
zw_begin
zw_need_faketime

# The prefix's server and the session's own processes, which the first program starts, on the real
# clock (see frozen-clock.sh).
ZW_WRAP=("${ZW_AT_MIDNIGHT[@]}")
"$ZW_WINESERVER" -p >/dev/null 2>&1
zw_log "the real clock: $("$ZW_WINE" "$ZERPO_PROBE" clock 2>/dev/null | tr -d '\r' | head -n 1)"
clock=$("${ZW_WRAP[@]}" "$ZW_WINE" "$ZERPO_PROBE" clock 2>/dev/null | tr -d '\r')
zw_log "the program's clock under faketime: $(echo $clock)"
[ "$clock" = "$(printf '%s\n%s' "$ZW_FROZEN_CLOCK_LINE" "$ZW_FROZEN_CLOCK_LINE")" ] ||
    skip "faketime does not reach GetSystemTime under Wine (it read: $(echo $clock))"

export ZERPO_TEST_MINUTE_MS=20000
zw_start /s
zw_wait_window TForm1
started=$SECONDS
sleep 2
zw_shot catch-start
black=$(zw_colour_share "$ZW_SHOTS/catch-start.png" '#000000')
zw_above "$black" 0.3 || zw_fail "the sky is not black at the start ($black of the screen)"

# The first dash is due 20 s after the scene was made. On a busy machine the program's timer and
# the probe's start both lag: the probe starts early and watches long (it ends as soon as the fish
# has passed).
while [ $((SECONDS - started)) -lt 8 ]; do
    zw_running || zw_fail "the show ended before the dash"
    sleep 1
done
zw_log "watching for ImgFish4 after $((SECONDS - started)) s"
seen=()
clicked=
caught=
# The probe follows the fish on the screen and names a point a little ahead of it, clear of the
# clouds; a user's click follows: move there and press. The fish moves 15 px a tick, so a click
# that came too late is tried again while it crosses.
for attempt in 1 2 3; do
    point=
    while IFS= read -r line; do
        line=${line%$'\r'}
        zw_log "probe: $line"
        set -- $line
        case $1 in
            seen) seen+=("$2 $3") ;;
            click)
                xdotool mousemove "$2" "$3" click 1
                point="$2 $3"
                break
                ;;
            *) break ;;
        esac
    done < <("$ZW_WINE" "$ZERPO_PROBE" dash 376 $([ $attempt = 1 ] && echo 90000 || echo 3000) 2>/dev/null)
    [ -n "$point" ] || break
    clicked=$point
    sleep 0.3
    zw_shot catch-navy
    navy=$(zw_colour_share "$ZW_SHOTS/catch-navy.png" '#000080')
    zw_log "click $attempt at $point: $navy of the screen is navy"
    if zw_above "$navy" 0.3; then
        caught=1
        break
    fi
done
[ ${#seen[@]} -gt 0 ] || zw_fail "ImgFish4 did not come within $((SECONDS - started)) s of the start"
zw_log "ImgFish4 seen at ${#seen[@]} places after $((SECONDS - started)) s"

# It came in at the left edge, ran at the top of 376 and moved in steps of 15 px.
set -- ${seen[0]}
[ "$1" -lt 0 ] || zw_fail "ImgFish4 was first seen at left $1, not coming in at the left edge"
tops=0
previous=
for place in "${seen[@]}"; do
    set -- $place
    [ "$2" = - ] || [ "$2" = 376 ] || zw_fail "ImgFish4 seen at top $2, expected 376 (places: ${seen[*]})"
    if [ -n "$previous" ] && [ "$1" != "$previous" ]; then
        step=$(($1 - previous))
        [ "$step" -gt 0 ] && [ $((step % 15)) = 0 ] ||
            zw_fail "ImgFish4 moved by $step px, not a multiple of 15 (places: ${seen[*]})"
    fi
    [ "$2" = - ] || tops=$((tops + 1))
    previous=$1
done
[ "$tops" -gt 0 ] || zw_fail "ImgFish4 was never seen whole (places: ${seen[*]})"
[ -n "$clicked" ] || zw_fail "no moment to click ImgFish4 clear of the clouds was found"
[ -n "$caught" ] || zw_fail "the sky did not turn navy after clicking ImgFish4 (last at $clicked)"

black=$(zw_colour_share "$ZW_SHOTS/catch-navy.png" '#000000')
zw_above 0.01 "$black" || zw_fail "black is left on the screen after the catch ($black of it)"
zw_running || zw_fail "the show ended at the catch"

# The dash runs out; then movement over the navy sky ends the show. If the place the pointer had
# when the scene appeared was not reported, the first movement only stores the start point, so
# try a second place.
sleep 1.5
avoid=$clicked
for attempt in 1 2; do
    zw_shot catch-end-$attempt
    sky=$(zw_bare_point "$ZW_SHOTS/catch-end-$attempt.png" '#000080' "$avoid")
    [ -n "$sky" ] || zw_fail "no bare sky found in catch-end-$attempt.png"
    zw_log "movement over the sky at $sky"
    xdotool mousemove $sky
    sleep 1
    zw_running || break
    avoid=$sky
done
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after movement"
echo "PASS"
