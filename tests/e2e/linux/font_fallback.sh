# The dialogs on a system without a Japanese font (fontconfig limited to DejaVu): the settings
# dialog shows its English texts, whole within its client area, and standard error names the font
# to install; the password box says so too. Both still end on Enter with status 0.
source "$(dirname "$0")/lib.sh"

start_x
cat >"$WORK/fonts.conf" <<EOF_CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$WORK/fontconfig-cache</cachedir>
</fontconfig>
EOF_CONF
export FONTCONFIG_FILE=$WORK/fonts.conf
fc-list | grep -qv -i dejavu && fail "the test's fontconfig lists more than DejaVu: $(fc-list | head -n 3)"

start_zerpo /c
wait_window
[[ $(prop "$WIN" _NET_WM_NAME) == '"ZerpoSCR Settings"' ]] || fail "caption $(prop "$WIN" _NET_WM_NAME)"
grep -q "fonts-ipafont-gothic" "$WORK/zerpo.out" || fail "standard error names no font: $(cat "$WORK/zerpo.out")"
[[ $(grep -c . "$WORK/zerpo.out") == 1 ]] || fail "more than one line on standard error: $(cat "$WORK/zerpo.out")"
read -r x y w h < <(geometry "$WIN")
file=$(shot settings)
# The label's text within its box and nothing of it beyond: a text too wide would run to the edge.
(($(dark_pixels "$file" "123x12+$((x + 48))+$((y + 8))") > 40)) || fail "no text in the label's box"
(($(dark_pixels "$file" "$((w - 48 - 123))x12+$((x + 48 + 123))+$((y + 8))") == 0)) || fail "the label runs past its box"
ok "the settings dialog in English, its label within its box; standard error: $(cat "$WORK/zerpo.out")"
xdotool key Return
expect_exit 0

start_zerpo /a
wait_window
shot password >/dev/null
grep -q "fonts-ipafont-gothic" "$WORK/zerpo.out" || fail "the password box: standard error names no font"
xdotool key Return
expect_exit 0
ok "the password box says the same and ends on Enter"
