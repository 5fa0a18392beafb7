# The show on two monitors under a window manager that puts the scene on the second monitor
# (openbox told to place the program's windows there, as a desktop does that opens windows where
# the focus or the pointer is): the scene stays where the manager put it, and the cover goes over
# the first monitor, so that no monitor shows the desktop.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../dummy-xorg.sh"

((EUID == 0)) || { echo "SKIP: Xorg with the dummy driver needs root"; exit 77; }

FIRST=(0 0 1920 1080)
SECOND=(1920 0 1280 720)
ROOT=ff00ff

# no_desktop: neither monitor shows a pixel of the desktop.
no_desktop() {
    (($(pixels "${FIRST[@]}" $ROOT | cut -d' ' -f1) == 0)) && (($(pixels "${SECOND[@]}" $ROOT | cut -d' ' -f1) == 0))
}
override_redirect() { xwininfo -id "$1" | grep -q 'Override Redirect State: yes'; }

dummy_xorg_start "$WORK/xorg" || fail "Xorg with the dummy driver did not start (see $WORK/xorg/xorg.log)"
BACKGROUND+=("$DUMMY_XORG_PID")
dummy_xorg_monitors 1920x1080+0+0 1280x720+1920+0 || fail "xrandr could not set up two monitors"
xsetroot -solid "#$ROOT"
# The stock configuration, with every window of the program's class put on the second monitor.
mkdir -p "$WORK/.config/openbox"
sed 's|</openbox_config>|<applications><application class="zerpo"><position force="yes"><x>center</x><y>center</y><monitor>2</monitor></position></application></applications></openbox_config>|' \
    /etc/xdg/openbox/rc.xml >"$WORK/.config/openbox/rc.xml"
start_wm

pointer 2500 400
start_zerpo /s
poll 10 has_window_at "${SECOND[@]}" || fail "the scene is not on the second monitor (see $(shot noscene))"
SCENE=$(window_at "${SECOND[@]}")
! override_redirect "$SCENE" || fail "a cover, not the scene, lies over the second monitor (see $(shot coverthere))"
poll 10 has_window_at "${FIRST[@]}" || fail "no cover over the first monitor (see $(shot nocover))"
override_redirect "$(window_at "${FIRST[@]}")" || fail "the window over the first monitor is not a cover"
poll 5 no_desktop || fail "a monitor shows the desktop (see $(shot uncovered))"
poll 5 sprites_drawn || fail "the scene shows nothing (see $(shot empty))"
ok "the scene fills the second monitor, where the window manager put it, and a cover the first (see $(shot second))"

expect_running "the show ended on its own"
xdotool key x
expect_exit 0
ok "a key ends the show"
