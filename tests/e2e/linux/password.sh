# Password mode: a box with the message, captioned with the application title (derived from the
# executable's name), out of the task bar; Escape and Enter both close it with status 0.
source "$(dirname "$0")/lib.sh"

start_x
start_wm

start_zerpo /a
wait_window
[[ $(prop "$WIN" _NET_WM_NAME) == '"zerpo"' ]] || fail "caption $(prop "$WIN" _NET_WM_NAME)"
[[ $(last_dialog) == $'message\tzerpo\tパスワード対応していません' ]] || fail "texts: $(last_dialog)"
state=$(prop "$WIN" _NET_WM_STATE)
[[ $state == *MODAL* && $state == *SKIP_TASKBAR* && $state == *SKIP_PAGER* ]] || fail "state $state"
# Centred on the screen.
read -r x y w h < <(geometry "$WIN")
IFS=', ' read -r left right top bottom < <(prop "$WIN" _NET_FRAME_EXTENTS)
((x - left == (1024 - w - left - right) / 2 && y - top == (768 - h - top - bottom) / 2)) ||
    fail "not centred: frame at $((x - left)),$((y - top))"
file=$(shot message)
ok "caption, text, modal, centred, out of the task bar (see $file)"
xdotool key Escape
expect_exit 0
ok "Escape closes it: status 0"

start_zerpo /a 1234
wait_window
xdotool key Return
expect_exit 0
ok "Enter closes it: status 0"

# The title follows the executable's name: SAVER.SCR gives Saver. The copy takes the dialogs'
# module along: the program looks for it beside itself.
cp "$ZERPO" "$WORK/SAVER.SCR"
cp "$(dirname "$ZERPO")/zerpo-dialogs.so" "$WORK/"
ZERPO=$WORK/SAVER.SCR
start_zerpo -A
wait_window
[[ $(prop "$WIN" _NET_WM_NAME) == '"Saver"' ]] || fail "caption $(prop "$WIN" _NET_WM_NAME)"
"$PROBE" close "$WIN"
expect_exit 0
ok "SAVER.SCR shows the caption Saver; a close request ends it with status 0"
