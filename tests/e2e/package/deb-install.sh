# The Debian package on a system: apt-get installs it with its dependencies, man finds its page in
# section 6, the real XScreenSaver runs the installed hack by name, MATE's screen saver service runs
# its desktop entry (and the entry launched from a menu runs the show), and apt-get remove leaves none
# of its files behind. Needs root and a system without another zerpo package; the package comes
# from the deb test. Arguments: ZERPO X11PROBE SHOTS_FOLDER BUILD_FOLDER
if ((EUID != 0)); then
    echo "SKIP: installing a package needs root"
    exit 77
fi
if dpkg-query -W -f='${Status}' zerpo 2>/dev/null | grep -q ' installed$'; then
    echo "SKIP: a zerpo package is already installed here; the test would replace it"
    exit 77
fi
source "$(dirname "$0")/../linux/lib.sh"
BUILD=$4
DEB=$BUILD/zerpo_2.0.1.0_$(dpkg --print-architecture).deb
[[ -f $DEB ]] || fail "no $DEB (the deb test makes it)"

apt() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y "$@"; }
installed=
remove() { [[ -z $installed ]] || apt remove zerpo >>"$WORK/apt.log" 2>&1 || true; }
trap 'status=$?; remove; (exit "$status"); cleanup' EXIT

(cd "$(dirname "$DEB")" && apt install "./$(basename "$DEB")") >"$WORK/apt.log" 2>&1 ||
    fail "apt-get install failed: $(tail -n 20 "$WORK/apt.log")"
installed=1
[[ $(dpkg-query -W -f='${Status}' zerpo) == "install ok installed" ]] || fail "dpkg does not list zerpo as installed"
mapfile -t owned < <(dpkg -L zerpo)
MODULE=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/zerpo/zerpo-dialogs.so
for path in /usr/libexec/xscreensaver/zerpo /usr/bin/zerpo "$MODULE" "${MODULE%/*}/zerpo-idle.so" \
    /usr/share/xscreensaver/config/zerpo.xml \
    /usr/share/applications/screensavers/zerpo.desktop /usr/share/doc/zerpo/copyright; do
    [[ -e $path ]] || fail "apt-get install left no $path"
done
ok "apt-get install ./$(basename "$DEB"): ${#owned[@]} paths"

PAGE=/usr/share/man/man6/zerpo.6.gz
if [[ -e $PAGE ]]; then
    [[ $(man -w 6 zerpo) == "$PAGE" ]] || fail "man does not find zerpo(6): $(man -w 6 zerpo 2>&1)"
    MANWIDTH=80 man --warnings -l "$PAGE" 2>&1 | grep -q 'EXIT STATUS' || fail "man -l does not render the page"
    ok "man 6 zerpo finds the installed page and man -l renders it"
elif grep -qs '^path-exclude=*/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
    ok "this system's dpkg leaves out manual pages (path-exclude): the page was checked in the package"
else
    fail "apt-get install left no $PAGE"
fi
# The README's command, by name from PATH.
PATH=/usr/bin:/bin zerpo --help | grep -q '^usage: zerpo ' || fail "zerpo --help from PATH prints no usage"
# A box without a display: the installed module loads, finds no display and writes the text to
# standard error before the status 1 of a box not shown (without the module it would not say
# that there is no display).
status=0
env -u DISPLAY /usr/libexec/xscreensaver/zerpo /a >"$WORK/box.out" 2>&1 || status=$?
((status == 1)) && [[ $(head -n1 "$WORK/box.out") == 'zerpo: パスワード対応していません' ]] &&
    grep -q 'X ディスプレイに接続できません' "$WORK/box.out" || fail "the installed zerpo /a: status $status, $(cat "$WORK/box.out")"
ok "the installed program loads its dialogs' module ($MODULE)"
# The watcher's module: loaded, it finds no session to watch (a missing module would say so).
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=/nonexistent zerpo --when-idle 5 \
    >"$WORK/watch.out" 2>&1 || status=$?
((status == 1)) && grep -q 'cannot tell when this session is idle' "$WORK/watch.out" ||
    fail "the installed zerpo --when-idle: status $status, $(cat "$WORK/watch.out")"
ok "the installed program loads its watcher's module"

# The daemon's own test, pointed at the installed hack.
ZERPO_INSTALLED=1 bash "$(dirname "$0")/../xscreensaver/xscreensaver.sh" /usr/libexec/xscreensaver/zerpo "$PROBE" \
    "$SHOTS" "$BUILD" 2>&1 | sed 's/^/  /'
((PIPESTATUS[0] == 0)) || fail "XScreenSaver did not run the installed hack"
ok "the real XScreenSaver runs the installed hack"

# MATE's screen saver service with the installed entry, and the entry launched from a menu.
if command -v mate-screensaver >/dev/null; then
    ZERPO_INSTALLED=1 bash "$(dirname "$0")/../xscreensaver/mate.sh" /usr/libexec/xscreensaver/zerpo "$PROBE" \
        "$SHOTS" "$BUILD" 2>&1 | sed 's/^/  /'
    ((PIPESTATUS[0] == 0)) || fail "mate-screensaver did not run the installed entry"
    ok "mate-screensaver runs the installed entry; launched from a menu it runs the show"
fi

apt remove zerpo >>"$WORK/apt.log" 2>&1 || fail "apt-get remove failed: $(tail -n 20 "$WORK/apt.log")"
installed=
state=$(dpkg-query -W -f='${Status}' zerpo 2>/dev/null || true)
[[ $state != *" installed" && $state != *config-files ]] || fail "dpkg still lists zerpo: $state"
left=()
for path in "${owned[@]}"; do
    # Folders the package shares with others (/usr/share/man/man6, ...) stay; its own files go.
    if [[ -d $path ]]; then
        [[ $path != /usr/share/doc/zerpo ]] || left+=("$path")
    elif [[ -e $path || -L $path ]]; then
        left+=("$path")
    fi
done
((${#left[@]} == 0)) || fail "apt-get remove left: ${left[*]}"
ok "apt-get remove zerpo leaves none of its files"
