# Settings mode: the dialog's texts, client size, class and placement; OK, Enter, Space, a close
# request and Alt+F4 end the program with status 0; Escape does nothing.
source "$(dirname "$0")/lib.sh"

start_x
start_wm

start_zerpo
wait_window
[[ $(prop "$WIN" _NET_WM_NAME) == '"ZerpoSCR設定"' ]] || fail "caption $(prop "$WIN" _NET_WM_NAME)"
[[ $(prop "$WIN" WM_CLASS) == '"SdZerpoScr", "SdZerpoScr"' ]] || fail "class $(prop "$WIN" WM_CLASS)"
[[ $(last_dialog) == $'settings\tZerpoSCR設定\t設定項目はありません。\\nOK' ]] || fail "texts: $(last_dialog)"
read -r x y w h < <(geometry "$WIN")
((w == 209 && h == 65)) || fail "client size ${w}x$h"
# Centred on the desktop by its outer size: the frame openbox put around it counts.
IFS=', ' read -r left right top bottom < <(prop "$WIN" _NET_FRAME_EXTENTS)
outer_w=$((w + left + right)) outer_h=$((h + top + bottom))
((x - left == (1024 - outer_w) / 2 && y - top == (768 - outer_h) / 2)) ||
    fail "frame at $((x - left)),$((y - top)), expected $(((1024 - outer_w) / 2)),$(((768 - outer_h) / 2))"
[[ $(prop "$WIN" _NET_WM_STATE) != *SKIP_TASKBAR* ]] || fail "settings mode must show in the task bar"
ok "caption, class, texts, 209 x 65 client centred on the desktop"

file=$(shot dialog)
# The label's text and the button's caption are drawn where the description puts them.
(($(dark_pixels "$file" "123x12+$((x + 48))+$((y + 8))") > 40)) || fail "no text in the label's box"
(($(dark_pixels "$file" "40x15+$((x + 56 + 29))+$((y + 32 + 5))") > 20)) || fail "no caption on the button"
ok "the label and the button are drawn (see $file)"

xdotool key Escape
settle
expect_running "Escape closed the dialog"
ok "Escape does nothing"

xdotool key Return
expect_exit 0
ok "Enter presses OK: status 0"

start_zerpo
wait_window
xdotool key space
expect_exit 0
ok "Space presses OK: status 0"

start_zerpo
wait_window
read -r x y w h < <(geometry "$WIN")
xdotool mousemove $((x + 56 + 48)) $((y + 32 + 12)) click 1
expect_exit 0
ok "a click on OK: status 0"

start_zerpo
wait_window
"$PROBE" close "$WIN"
expect_exit 0
ok "a close request: status 0"

start_zerpo
wait_window
xdotool key alt+F4
expect_exit 0
ok "Alt+F4: status 0"

# At GTK's scale 2 the dialog is twice the size in the X server's pixels and still centred.
ZERPO_REAL=$ZERPO
printf '#!/bin/sh\nexec env GDK_SCALE=2 "%s" "$@"\n' "$ZERPO_REAL" >"$WORK/scaled" && chmod +x "$WORK/scaled"
ZERPO=$WORK/scaled
start_zerpo
ZERPO=$ZERPO_REAL
wait_window
read -r x y w h < <(geometry "$WIN")
((w == 418 && h == 130)) || fail "client size at scale 2: ${w}x$h"
IFS=', ' read -r left right top bottom < <(prop "$WIN" _NET_FRAME_EXTENTS)
outer_w=$((w + left + right)) outer_h=$((h + top + bottom))
((${x} - left - (1024 - outer_w) / 2 <= 2 && (1024 - outer_w) / 2 - x + left <= 2 &&
  y - top - (768 - outer_h) / 2 <= 2 && (768 - outer_h) / 2 - y + top <= 2)) ||
    fail "frame at scale 2 at $((x - left)),$((y - top)), expected about $(((1024 - outer_w) / 2)),$(((768 - outer_h) / 2))"
file=$(shot dialog-scale2)
xdotool key Return
expect_exit 0
ok "at GTK's scale 2: 418 x 130 client centred on the desktop (see $file)"
