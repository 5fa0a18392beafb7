# The watcher in a wlroots session: sway 1.7's org_kde_kwin_idle starts the native show after the
# idle time, a key ends it, the next idle time starts it again, never two at once; a window holding
# an idle inhibitor keeps the show away until it goes; sway going ends the watcher with status 0.
# Arguments: ZERPO WLPOINTER SHOTS_FOLDER ZERPO_SIM IDLEHELPER
source "$(dirname "$0")/../wayland/lib.sh"
source "$(dirname "$0")/events.sh"
cp "$5" "$WORK/bin/idlehelper"
chmod a+rx "$WORK/bin/idlehelper"
HELPER=$WORK/bin/idlehelper
IDLE_LOG=$WORK/user/idle.log

start_sway 1280x720
as_user touch "$IDLE_LOG"
ZERPO_ENV=(ZERPO_IDLE_LOG="$IDLE_LOG")
start_zerpo --when-idle 2s
wait_event 'source org_kde_kwin_idle' 1 10
# The shared scenario: the show's scene on the output, then a key, and the show's end with status 0;
# a window holding an idle inhibitor keeps it away (sway calls no idle time while it is seen).
scene_drawn() { (($(count_colour "$(shot wait HEADLESS-1)" 000000) > 100000)); }
end_show() {
    poll 10 scene_drawn || fail "the show did not appear: $(events | paste -sd, -)"
    key_ends_show key space
}
first_show() {
    poll 10 scene_drawn || fail "the show did not appear"
    shot show >/dev/null
}
keep_awake() {
    as_user_bg "$HELPER" wayland-inhibit >"$WORK/user/inhibit.out" 2>&1
    KEEPER=$BG_PID
    poll 10 grep -q ready "$WORK/user/inhibit.out" || fail "the inhibiting client did not start: $(cat "$WORK/user/inhibit.out")"
    swaymsg_ -t get_tree | grep -q '"inhibit_idle": true' || fail "sway does not see the inhibitor"
    AWAKE="a window held an idle inhibitor"
}
idle_scenario "sway's org_kde_kwin_idle"

# The compositor going ends the watcher with status 0.
stop_processes "$SWAY_PID"
expect_exit 0
ok "sway going ended the watcher with status 0"
