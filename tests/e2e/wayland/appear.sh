# The show through XWayland, started again and again under a pointer that moved while no X window
# was under it: XWayland then reports the pointer at its stale place and, a little later, at its
# real one. Neither may end the show; a real movement afterwards still ends it on the second.
# Two outputs: the second is covered, and movement over a cover always counts as sky.
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM [STARTS]
source "$(dirname "$0")/lib.sh"
starts=${5:-20}

# New windows go to the focused output, and the pointer does not move the focus: the scene always
# appears on the first output, the cover on the second (also under the pointer).
SWAY_CONFIG_EXTRA="focus_follows_mouse no"
start_sway 1024x768
cover_output=$(add_output 800x600 1024 0)
ZERPO_ENV=(env -u WAYLAND_DISPLAY)
pointer move 10 10

for ((n = 1; n <= starts; n++)); do
    # A new place each time, over nothing of X's: on the scene's output, then on the cover's.
    if ((n % 2)); then
        x=$((100 + n * 37)) y=$((80 + n * 29))
    else
        x=$((1100 + n * 31)) y=$((60 + n * 20))
    fi
    swaymsg_ focus output HEADLESS-1 >/dev/null
    pointer move "$x" "$y"
    start_zerpo /s
    poll 10 has_x_scene_window || fail "start $n: no scene window appeared"
    covered() { (($(x_scene_windows | wc -l) >= 2)); }
    poll 10 covered || fail "start $n: no cover over $cover_output"
    sleep 2
    expect_running "start $n: the show ended by itself"
    if ((n % 2)); then
        # From the scene onto the cover: XWayland reports the crossing as motions at the scene's
        # edge and then over the cover, so this movement may end the show at once; it must end it.
        pointer move 1500 300
        pointer move 1550 350
    else
        pointer move $((x + 40)) $((y + 40))
        settle
        expect_running "start $n: the first movement ended the show"
        pointer move $((x + 80)) $((y + 80))
    fi
    expect_exit 0
done
ok "$starts starts: each show ran until the user moved the pointer; over the cover, until the second movement"
