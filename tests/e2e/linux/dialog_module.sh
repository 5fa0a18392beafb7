# The dialogs' module (zerpo-dialogs.so, the only part that links GTK): a show without a dialog maps
# neither it nor GTK; the first box loads it from beside the program, or, after `cmake --install`,
# from where the install put it. It is never taken from the current folder or the environment:
# without a module of this build, a box's text goes to standard error with the reason, and the
# status is 1, while the show itself still runs.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER BUILD_FOLDER
source "$(dirname "$0")/lib.sh"
BUILD=$4
BUILT=$ZERPO
MODULE=$(realpath "$(dirname "$ZERPO")")/zerpo-dialogs.so
[[ -f $MODULE ]] || fail "no zerpo-dialogs.so beside $ZERPO"

# GTK's libraries, those only it brings, and the module: "PATH" lines of the ones a process maps.
gtk_mapped() {
    awk 'NF >= 6 { print $6 }' "/proc/$1/maps" | sort -u |
        grep -E '/(libgtk-3|libgdk-3|libpango|libcairo|libharfbuzz|libgio-2|libglib-2|libgobject-2|libepoxy|libpixman|libfontconfig|libfreetype|libatk|zerpo-dialogs)[^/]*$' || true
}

start_x

start_zerpo /s
wait_window
settle
gtk=$(gtk_mapped "$ZERPO_PID")
[[ -z $gtk ]] || fail "the show maps $(echo $gtk)"
xdotool key x
expect_exit 0
ok "the show maps neither GTK nor the module"

# box_from MODULE_PATH: password mode's box comes up with the module at that path, and GTK.
box_from() {
    start_zerpo /a
    wait_window
    [[ $(last_dialog) == $'message\tzerpo\tパスワード対応していません' ]] || fail "texts: $(last_dialog)"
    gtk=$(gtk_mapped "$ZERPO_PID")
    grep -qxF "$1" <<<"$gtk" || fail "the box's module is not $1: $(echo $gtk)"
    grep -q '/libgtk-3' <<<"$gtk" || fail "the box maps no GTK: $(echo $gtk)"
    xdotool key Return
    expect_exit 0
}
box_from "$MODULE"
ok "a box loads the module beside the program, and GTK with it"

PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "cmake --install failed: $(cat "$WORK/install.log")"
mapfile -t installed < <(find "$PREFIX" -name zerpo-dialogs.so)
((${#installed[@]} == 1)) && [[ ${installed[0]} == "$PREFIX"/lib*/zerpo/zerpo-dialogs.so ]] ||
    fail "cmake --install put the module at: ${installed[*]:-nowhere}"
ZERPO=$PREFIX/libexec/xscreensaver/zerpo
[[ ! -e $(dirname "$ZERPO")/zerpo-dialogs.so ]] || fail "the module was installed beside the program"
box_from "${installed[0]}"
ok "installed under another prefix, the program loads ${installed[0]#"$PREFIX"/}"

# A program with no module of this build beside it, started from a folder that holds one, with the
# library path pointing there.
mkdir "$WORK/alone" "$WORK/here"
cp "$BUILT" "$WORK/alone/zerpo"
ZERPO=$WORK/alone/zerpo
cp "$MODULE" "$WORK/here/"
# what stands beside the program | what dlerror() says of it
cases=(
    "|$WORK/alone/zerpo-dialogs.so: cannot open shared object file"
    "$(realpath /usr/lib/*/libXss.so.1 | head -n1)|$WORK/alone/zerpo-dialogs.so: undefined symbol: zerpo_dialog_toolkit_2"
)
for case in "${cases[@]}"; do
    beside=${case%%|*}
    reason=${case#*|}
    rm -f "$WORK/alone/zerpo-dialogs.so"
    [[ -z $beside ]] || cp "$beside" "$WORK/alone/zerpo-dialogs.so"
    status=0
    (cd "$WORK/here" && LD_LIBRARY_PATH=$WORK/here "$ZERPO" /a >"$WORK/out" 2>"$WORK/err") || status=$?
    ((status == 1)) || fail "${beside:-no module}: status $status, expected 1: $(cat "$WORK/err")"
    [[ $(sed -n 1p "$WORK/err") == 'zerpo: パスワード対応していません' ]] || fail "${beside:-no module}: $(cat "$WORK/err")"
    [[ $(sed -n 2p "$WORK/err") == "zerpo: cannot show that in a window: the dialogs' module zerpo-dialogs.so cannot be loaded:" ]] ||
        fail "${beside:-no module}: $(cat "$WORK/err")"
    grep -qF "  $reason" "$WORK/err" || fail "${beside:-no module}: no '$reason' in: $(cat "$WORK/err")"
    [[ ! -s $WORK/out ]] || fail "${beside:-no module}: wrote to standard output: $(cat "$WORK/out")"
    ok "${beside:-no module}${beside:+ as the module}: the box's text, why it cannot show, status 1"
done
[[ -z $(xwininfo -root -children | grep -F '"zerpo"') ]] || fail "a box opened without the module"

rm -f "$WORK/alone/zerpo-dialogs.so"
start_zerpo /s
wait_window
xdotool key x
expect_exit 0
ok "without the module the show runs as ever"
