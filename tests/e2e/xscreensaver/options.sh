# Hack options the program does not know, or that lack their value, end it at once with status 1
# and one line on standard error, as hacks do; nothing goes to standard output and no window opens.
# --help (-help) prints the usage and what the program does on standard output, with status 0.
source "$(dirname "$0")/common.sh"
unset XSCREENSAVER_WINDOW

start_x

USAGE="usage: zerpo [--root | --window-id ID | /s | /c | /p ID | /a] [--scale S]"
# arguments (one string, split on blanks) and the line expected on standard error
cases=(
    "--fps|$USAGE"
    "--root --delay 5|$USAGE"
    "--window-id|$USAGE"
    "-window-id 12 extra|$USAGE"
    "--root --scale 5|zerpo: '5' is not a scale from 1 to 4"
    "/s --scale|zerpo: '(nothing)' is not a scale from 1 to 4"
    "--window-id abc|zerpo: 'abc' is not a window id"
    "--window-id 0x|zerpo: '0x' is not a window id"
    "-window-id 0|zerpo: '0' is not a window id"
    "--window-id 4294967296|zerpo: '4294967296' is not a window id"
)
# Run under the name zerpo whatever the build calls it: the line names the program as started.
ln -s "$(realpath "$ZERPO")" "$WORK/zerpo"
for entry in "${cases[@]}"; do
    args=${entry%%|*}
    expected=${entry#*|}
    status=0
    # shellcheck disable=SC2086  # the arguments are split on purpose
    "$WORK/zerpo" $args >"$WORK/out" 2>"$WORK/err" || status=$?
    ((status == 1)) || fail "$args: exit status $status, expected 1"
    [[ ! -s $WORK/out ]] || fail "$args: wrote to standard output: $(cat "$WORK/out")"
    [[ $(cat "$WORK/err") == "$expected" ]] || fail "$args: standard error was: $(cat "$WORK/err")"
    ok "$args: status 1, \"$expected\""
done

# A host's window that is none: the same error, whether the variable comes alone or with --root;
# neither the settings dialog nor a show on the desktop opens in its place.
for value in abc 0 -1 0xZZ 99999999999; do
    for args in "" "--root"; do
        status=0
        # shellcheck disable=SC2086
        XSCREENSAVER_WINDOW=$value timeout 10 "$WORK/zerpo" $args >"$WORK/out" 2>"$WORK/err" || status=$?
        expected="zerpo: XSCREENSAVER_WINDOW='$value' is not a window id"
        ((status == 1)) || fail "XSCREENSAVER_WINDOW=$value $args: exit status $status, expected 1"
        [[ $(cat "$WORK/err") == "$expected" ]] || fail "XSCREENSAVER_WINDOW=$value $args: standard error was: $(cat "$WORK/err")"
        ok "XSCREENSAVER_WINDOW=$value ${args:-(no arguments)}: status 1, \"$expected\""
    done
done
[[ -z $(xwininfo -root -children | grep -F '"ZerpoSCR"') ]] || fail "a scene window opened"

# A window id that names no window: the scene's window cannot be made; the error goes to
# standard error (no box a host would keep from the user) and the status is 1.
status=0
"$WORK/zerpo" --window-id 0x1fffffff >"$WORK/out" 2>"$WORK/err" || status=$?
((status == 1)) || fail "no such window: exit status $status, expected 1"
grep -q "^zerpo: .*BadWindow" "$WORK/err" || fail "no such window: standard error was: $(cat "$WORK/err")"
ok "--window-id naming no window: status 1, $(cat "$WORK/err")"

# Help needs no display. Its text fits a terminal of 80 columns and ends pointing at the manual;
# a standard output that cannot be written makes it fail.
for args in "--help" "-help" "--root --help"; do
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY "$WORK/zerpo" $args >"$WORK/out" 2>"$WORK/err" || status=$?
    ((status == 0)) || fail "$args: exit status $status, expected 0: $(cat "$WORK/err")"
    [[ ! -s $WORK/err ]] || fail "$args: wrote to standard error: $(cat "$WORK/err")"
    [[ $(head -n1 "$WORK/out") == "$USAGE" ]] || fail "$args: the help does not start with the usage"
    [[ $(tail -n1 "$WORK/out") == "See zerpo(6)." ]] || fail "$args: the help does not end with the manual"
    wide=$(awk 'length > 79' "$WORK/out")
    [[ -z $wide ]] || fail "$args: lines wider than 79 columns: $wide"
    ok "$args: status 0, $(wc -l <"$WORK/out") lines of help on standard output"
done
status=0
"$WORK/zerpo" --help >&- 2>"$WORK/err" || status=$?
((status == 1)) || fail "--help with standard output closed: exit status $status, expected 1"
ok "--help with standard output closed: status 1"
