# The error box on a 320 x 240 screen: its text wraps so that the whole box, frame included, lies on
# the screen, while the texts and their own line breaks stay as they are.
source "$(dirname "$0")/lib.sh"

start_x 320x240x24
start_wm

# on_screen WINDOW: the window and the frame openbox put around it lie within the screen.
on_screen() {
    local x y w h left right top bottom
    read -r x y w h < <(geometry "$1")
    IFS=', ' read -r left right top bottom < <(prop "$1" _NET_FRAME_EXTENTS)
    ((x - left >= 0 && y - top >= 0 && x + w + right <= 320 && y + h + bottom <= 240))
}

prefix() { printf '%sがモジュール zerpo の 00000000 で発生しました。' "$1"; }
# arguments | the box's text, line breaks as \n
cases=(
    "/p abc|$(prefix EConvertError)\\n'abc' は整数ではありません."
    "/p \$1FFFFFF0|$(prefix EOSError)\\nシステム エラー。 コード: 3。\\nBadWindow (invalid Window parameter)"
)
shown=0
for case in "${cases[@]}"; do
    args=${case%%|*}
    text=${case#*|}
    # shellcheck disable=SC2086 # the arguments are words
    start_zerpo $args
    wait_window
    poll 5 on_screen "$WIN" || fail "$args: the box runs off the screen: $(geometry "$WIN"), frame $(prop "$WIN" _NET_FRAME_EXTENTS)"
    [[ $(last_dialog) == "error"$'\t'"アプリケーション エラー"$'\t'"$text" ]] || fail "$args: texts $(last_dialog)"
    placed=$(geometry "$WIN")
    ((++shown))
    file=$(shot "box$shown")
    xdotool key Return
    expect_exit 1
    ok "$args: the box fits the screen (client area at $placed), see $file"
done
