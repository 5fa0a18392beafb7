# Errors before the loop: a preview handle that is no number, or that names no window (0 in any
# spelling among them), shows the "アプリケーション エラー" box with the error's class, the module
# and the message; closing it ends the program with status 1. The box is the only window, and it
# fits on the screen: a long argument is quoted by its start. A show starts right after.
source "$(dirname "$0")/lib.sh"

start_x
start_wm

prefix() { printf '%sがモジュール zerpo の 00000000 で発生しました。' "$1"; }

# arguments | the box's text (line breaks as \n); a full stop is added after a message whose
# last character sorts after it
long=$(printf '9%.0s' $(seq 5000))
no_window="$(prefix EOSError)\\nシステム エラー。 コード: 3。\\nBadWindow (invalid Window parameter)"
cases=(
    "/p abc|$(prefix EConvertError)\\n'abc' は整数ではありません."
    "/p 12x|$(prefix EConvertError)\\n'12x' は整数ではありません."
    "/p|$(prefix EConvertError)\\n'' は整数ではありません."
    "/p:1234|$(prefix EConvertError)\\n'' は整数ではありません."
    "/p 99999999999|$(prefix EConvertError)\\n'99999999999' は整数ではありません."
    "/p $long|$(prefix EConvertError)\\n'${long:0:32}…' は整数ではありません."
    "/p \$1FFFFFF0|$no_window"
)
for zero in 0 0x0 '$0' 00 -0; do cases+=("/p $zero|$no_window"); done
cases+=("/l 0|$no_window")
first=1
for case in "${cases[@]}"; do
    args=${case%%|*}
    text=${case#*|}
    # shellcheck disable=SC2086 # the arguments are words
    start_zerpo $args
    wait_window
    [[ $(prop "$WIN" _NET_WM_NAME) == '"アプリケーション エラー"' ]] || fail "$args: caption $(prop "$WIN" _NET_WM_NAME)"
    [[ $(last_dialog) == "error"$'\t'"アプリケーション エラー"$'\t'"$text" ]] || fail "$args: texts $(last_dialog)"
    [[ $(visible_windows | wc -l) == 1 ]] || fail "$args: more windows than the box"
    read -r x y w h < <(xwininfo -id "$WIN" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}')
    ((x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768)) || fail "${args:0:40}: the box at ${w}x${h}+${x}+${y} leaves the screen"
    if ((first)); then
        file=$(shot box)
        first=0
    fi
    xdotool key Return
    expect_exit 1
    ok "${args:0:40}: the error box (${w}x${h}), then status 1"
done
echo "the box: $file"

start_zerpo /s
wait_window
xdotool key a
expect_exit 0
ok "a show starts after the boxes and ends on a key"
