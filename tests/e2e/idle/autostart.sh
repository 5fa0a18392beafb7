# zerpo --autostart on|off: the XDG autostart entry in $XDG_CONFIG_HOME/autostart (else
# ~/.config/autostart), valid, running this program's --when-idle with the time asked for (10
# minutes unless given); off removes it, and says so when there was none; bad words get status 2.
# Needs no display. Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEHELPER
source "$(dirname "$0")/lib.sh"
unset XDG_CONFIG_HOME
program=$(realpath "$ZERPO")

run() {  # STATUS ARGS...: runs zerpo with the test's HOME; its output in $WORK/out and $WORK/err
    local expected=$1 status=0
    shift
    HOME=$WORK/home "$ZERPO" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
    ((status == expected)) || fail "$*: status $status, expected $expected: $(cat "$WORK/out" "$WORK/err")"
}
entry_exec() { sed -n 's/^Exec=//p' "$1"; }

mkdir -p "$WORK/home"
run 0 --autostart on
entry=$WORK/home/.config/autostart/zerpo-when-idle.desktop
[[ -f $entry ]] || fail "no $entry: $(cat "$WORK/out")"
[[ $(entry_exec "$entry") == "$program --when-idle 10m" ]] || fail "Exec=$(entry_exec "$entry")"
grep -qF "$entry" "$WORK/out" || fail "the line does not name the entry: $(cat "$WORK/out")"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
fi
ok "--autostart on: $(cat "$WORK/out")"

XDG_CONFIG_HOME=$WORK/xdg run 0 --autostart on 90s
[[ $(entry_exec "$WORK/xdg/autostart/zerpo-when-idle.desktop") == "$program --when-idle 90s" ]] ||
    fail "with XDG_CONFIG_HOME: $(cat "$WORK/xdg/autostart/zerpo-when-idle.desktop" 2>&1)"
ok "--autostart on 90s honours XDG_CONFIG_HOME"

run 0 --autostart off
[[ ! -e $entry ]] || fail "--autostart off left the entry"
run 0 --autostart off
grep -q "no autostart entry" "$WORK/out" || fail "a second off: $(cat "$WORK/out")"
ok "--autostart off removes the entry; again, it says there is none"

for args in "--autostart" "--autostart maybe" "--autostart off now" "--autostart on never"; do
    # shellcheck disable=SC2086  # the words are split on purpose
    run 2 $args
    [[ ! -s $WORK/out && $(wc -l <"$WORK/err") == 1 ]] || fail "$args: $(cat "$WORK/out" "$WORK/err")"
done
ok "bad words: one line on standard error and status 2"
