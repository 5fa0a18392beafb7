# Shared by the tests that catch the dash fish in a show W x H under a frozen clock (sourced after
# lib.sh, with W and H set): the first dash is dash 4, ImgFish4 crossing at its first top, 376.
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

# catch_dash_fish [NOTE]: chases the running dash fish until the sky is navy: reads where it is,
# puts the pointer just ahead of its nose and clicks there, so that the fish has come under the
# pointer by the time the press arrives. A miss (too early, too late, or on a cloud) is tried again
# further on while the dash lasts. CATCH_ATTEMPTS counts the clicks; NOTE ends a failure's message.
catch_dash_fish() {
    local note=${1:-} leads=(5 20 -10 35) x
    CATCH_ATTEMPTS=0
    until navy_sky; do
        running "$ZERPO_PID" || fail "the show ended during the dash"
        pointer_shown || fail "the dash ended without a catch after $CATCH_ATTEMPTS clicks$note"
        fish || continue
        x=$((FISH_LEFT + 79 + leads[CATCH_ATTEMPTS % ${#leads[@]}]))
        ((x < W - 10)) || continue
        "$PROBE" click "$x" $((TOP + 24))
        CATCH_ATTEMPTS=$((CATCH_ATTEMPTS + 1))
        for _ in 1 2 3 4 5 6; do
            navy_sky && break
            sleep 0.03
        done
    done
}
