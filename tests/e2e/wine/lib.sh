# Shared by the Wine end-to-end tests: a private X display with a window manager, the suite's Wine
# prefix, starting Zerpo.scr and the probe, waiting for windows and exits, screenshots.
# Environment (set by CTest): ZERPO_SCR, ZERPO_PROBE, ZERPO_WINE_PREFIX, ZERPO_SHOTS.
set -u

zw_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

zw_log() { echo "-- $*"; }

# Debian keeps the 64-bit loader in its wine lib folder; the `wine` wrapper prefers the 32-bit one,
# which cannot run here.
zw_find_wine() {
    local loader=""
    if command -v dpkg >/dev/null 2>&1; then
        loader=$(dpkg -L wine64 2>/dev/null | grep -E '/wine64$' | head -n 1)
    fi
    [ -n "$loader" ] || loader=/usr/lib/wine/wine64
    [ -x "$loader" ] || zw_fail "no wine64 loader (install Debian's wine64)"
    ZW_WINE=$loader
    ZW_WINESERVER=$(dirname "$loader")/wineserver64
    [ -x "$ZW_WINESERVER" ] || ZW_WINESERVER=$(dirname "$loader")/wineserver
    export WINELOADER=$ZW_WINE WINESERVER=$ZW_WINESERVER
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

zw_env() {
    zw_find_wine
    : "${ZERPO_WINE_PREFIX:?}"
    export WINEPREFIX=$ZERPO_WINE_PREFIX
    ZW_SHOTS=${ZERPO_SHOTS:-$PWD}
    mkdir -p "$ZW_SHOTS"
    ZW_TMP=$(mktemp -d)
}

# A display of its own (the first free number), with openbox: without a window manager Wine waits
# two seconds for every window it hides.
zw_start_display() {
    local fdfile=$ZW_TMP/display
    Xvfb -displayfd 7 -screen 0 "${ZW_SCREEN:-1024x768}x24" -nolisten tcp 7>"$fdfile" >/dev/null 2>&1 &
    ZW_XVFB=$!
    local i
    for i in $(seq 1 100); do
        [ -s "$fdfile" ] && break
        sleep 0.1
    done
    [ -s "$fdfile" ] || zw_fail "Xvfb did not start"
    export DISPLAY=:$(head -n 1 "$fdfile")
    openbox >/dev/null 2>&1 &
    ZW_WM=$!
    sleep 0.5
    # A root colour no scene pixel has, so that what the scene leaves uncovered shows.
    convert -size 8x8 xc:'#ff00ff' "$ZW_TMP/root.png" && display -window root "$ZW_TMP/root.png" >/dev/null 2>&1
    xdotool mousemove 0 0
}

zw_cleanup() {
    [ -n "${ZW_SAVER_PID:-}" ] && kill "$ZW_SAVER_PID" 2>/dev/null
    "$ZW_WINESERVER" -k >/dev/null 2>&1
    "$ZW_WINESERVER" -w >/dev/null 2>&1
    [ -n "${ZW_WM:-}" ] && kill "$ZW_WM" 2>/dev/null
    [ -n "${ZW_XVFB:-}" ] && kill "$ZW_XVFB" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$ZW_TMP"
}

zw_begin() {
    zw_env
    trap zw_cleanup EXIT
    zw_start_display
}

# Starts the saver in the background with the given arguments: ZW_SAVER_PID. A command put in
# the array ZW_WRAP runs it (faketime, for one).
ZW_WRAP=()
zw_start() {
    local exe=${ZW_EXE:-$ZERPO_SCR}
    zw_log "start ${ZW_WRAP[*]} $(basename "$exe") $*"
    "${ZW_WRAP[@]}" "$ZW_WINE" "$exe" "$@" >"$ZW_TMP/saver.out" 2>&1 &
    ZW_SAVER_PID=$!
}

# Waits for the saver to end (at most $1 seconds): its exit status in ZW_STATUS.
zw_wait_exit() {
    local limit=${1:-20} i
    for i in $(seq 1 $((limit * 10))); do
        kill -0 "$ZW_SAVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$ZW_SAVER_PID" 2>/dev/null; then
        zw_fail "the saver still runs after ${limit} s"
    fi
    wait "$ZW_SAVER_PID"
    ZW_STATUS=$?
    ZW_SAVER_PID=
    zw_log "the saver ended with status $ZW_STATUS"
}

# The Windows form of a path (Wine's drive Z: is the root folder).
zw_winpath() {
    local p
    p=$(readlink -f "$1")
    echo "Z:${p//\//\\}"
}

zw_running() { kill -0 "$ZW_SAVER_PID" 2>/dev/null; }

# The probe's view of a top-level window of a class (empty when there is none).
zw_probe_window() {
    "$ZW_WINE" "$ZERPO_PROBE" window "$1" 2>/dev/null | tr -d '\r' | grep -v '^no window'
}

# Waits until a visible top-level window of class $1 exists (at most $2 seconds); ZW_WINDOW holds
# the probe's line for it.
zw_wait_window() {
    local class=$1 limit=${2:-30} i
    for i in $(seq 1 $((limit * 4))); do
        ZW_WINDOW=$(zw_probe_window "$class")
        case $ZW_WINDOW in *" visible=1 "*) return 0 ;; esac
        zw_running || zw_fail "the saver ended (waiting for a $class window)"
        sleep 0.25
    done
    zw_fail "no visible $class window after ${limit} s"
}

# A field of a probe line: zw_field "$line" rect. The text is the rest of the line.
zw_field() {
    if [ "$2" = text ]; then
        echo "${1#* text=}"
        return
    fi
    local word
    for word in $1; do
        case $word in "$2="*) echo "${word#*=}"; return ;; esac
    done
}

zw_expect_field() {
    local actual
    actual=$(zw_field "$1" "$2")
    [ "$actual" = "$3" ] || zw_fail "$2 is '$actual', expected '$3' in: $1"
}

zw_shot() {
    import -window root "$ZW_SHOTS/$1.png" || zw_fail "no screenshot"
    zw_log "screenshot $ZW_SHOTS/$1.png"
}

# Fraction (0..1) of the pixels of a picture (or of its crop WxH+X+Y) that have colour $2: that
# colour goes to a rare marker first, so that black and white can be counted too.
zw_colour_share() {
    local crop=()
    [ -n "${3:-}" ] && crop=(-crop "$3" +repage)
    convert "$1" "${crop[@]}" -alpha off -fill '#123457' -opaque "$2" -fill black +opaque '#123457' \
        -fill white -opaque '#123457' -format '%[fx:mean]' info:
}

zw_is_zero() { awk -v v="$1" 'BEGIN { exit !(v == 0) }'; }
zw_above() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v > t) }'; }

# A point of the screenshot $1 with no sprite within about 120 px, away from the edges where
# sprites come in, so that the pointer put there a moment later is still over the bare sky of
# colour $2; "X Y", or nothing. $3 (optional, "X Y") is a point not to choose again.
zw_bare_point() {
    local shot=$1 sky=$2 avoid=${3:-}
    # One cell per 10 x 10 pixels: a cell is taken when a sprite shows anywhere in it, then
    # every cell within 12 of a taken one too.
    convert "$shot" -alpha off -fill black -opaque "$sky" -fill white +opaque black -scale 10% \
        -threshold 0 -morphology Dilate Square:12 txt:- |
        awk -F'[,: ]+' -v avoid="$avoid" '
            BEGIN { split(avoid, a, " ") }
            /#000000/ && $1 >= 15 && $1 <= 87 && $2 >= 12 && $2 <= 64 {
                x = $1 * 10 + 5; y = $2 * 10 + 5
                if (avoid != "" && (x - a[1]) ^ 2 + (y - a[2]) ^ 2 < 2500) next
                # The free cell nearest the middle of the screen.
                d = (x - 512) ^ 2 + (y - 384) ^ 2
                if (best == "" || d < bd) { best = x " " y; bd = d }
            }
            END { if (best != "") print best }'
}

# A point inside a cloud of the screenshot $1: the middle of the largest white region that is
# wholly in view and has none of the fishes' colours about it, a little to the right since clouds
# drift that way; "X Y", or nothing.
zw_cloud_point() {
    local shot=$1 line geometry w x cx cy sat
    convert "$shot" -alpha off -fuzz 25% -fill white -opaque white -fill black +opaque white \
        -define connected-components:verbose=true -define connected-components:area-threshold=400 \
        -connected-components 8 null: | awk '$NF == "srgb(255,255,255)" && $(NF-1) >= 5000' |
        sort -k4,4nr >"$ZW_TMP/clouds.txt"
    while read -r line; do
        set -- $line
        geometry=$2
        w=${geometry%%x*}
        x=$(echo "$geometry" | cut -d+ -f2)
        [ "$w" -ge 110 ] && [ "$x" -ge 4 ] && [ $((x + w)) -le 1000 ] || continue
        # Clouds are white and grey; a fish in or over the region shows strong colours.
        sat=$(convert "$shot" -crop "$geometry" +repage -colorspace HSB -channel G -separate \
            -threshold 40% -format "%[fx:mean]" info:)
        zw_above "$sat" 0.02 && continue
        cx=$(printf '%.0f' "${3%,*}"); cy=$(printf '%.0f' "${3#*,}")
        echo "$((cx + 15)) $cy"
        return 0
    done <"$ZW_TMP/clouds.txt"
}
