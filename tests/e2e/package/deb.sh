# The Debian package as `cmake --build BUILD --target deb` makes it: its name and fields, exactly
# the files Debian's own hack packages install, a clean lintian report and a manual page that man
# renders without a warning. Arguments: ZERPO X11PROBE SHOTS_FOLDER BUILD_FOLDER
source "$(dirname "$0")/../linux/lib.sh"
BUILD=$4

cmake --build "$BUILD" --target deb >"$WORK/cpack.log" 2>&1 || fail "the deb target failed: $(tail -n 20 "$WORK/cpack.log")"
arch=$(dpkg --print-architecture)
DEB=$BUILD/zerpo_2.0.1.0_$arch.deb
[[ -f $DEB ]] || fail "no $DEB: $(ls "$BUILD"/*.deb 2>/dev/null)"
ok "cmake --build --target deb wrote $(basename "$DEB")"

field() { dpkg-deb -f "$DEB" "$1"; }
[[ $(field Package) == zerpo && $(field Version) == 2.0.1.0 && $(field Architecture) == "$arch" ]] ||
    fail "package fields: $(dpkg-deb -f "$DEB" Package Version Architecture)"
[[ $(field Recommends) == "xscreensaver, fonts-ipafont-gothic | fonts-japanese-gothic" ]] || fail "Recommends: $(field Recommends)"
# Depends come from the libraries the program and its dialogs' module link, each with its version.
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libc6 libsdl2-2.0-0 libgtk-3-0 libx11-6 libstdc++6; do
    grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done
ok "fields: zerpo 2.0.1.0 $arch, Recommends $(field Recommends), Depends $depends"

# Exactly these files, nothing of the build or the tests; the program stripped and executable,
# the dialogs' module stripped, in Debian's place for a private module.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
files=$(dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ { print $1, ($1 ~ /^l/ ? $(NF - 2) : $NF) }' | sort)
expected=$(sort <<LIST
-rwxr-xr-x ./usr/libexec/xscreensaver/zerpo
lrwxrwxrwx ./usr/bin/zerpo
-rw-r--r-- ./usr/lib/$multiarch/zerpo/zerpo-dialogs.so
-rw-r--r-- ./usr/lib/$multiarch/zerpo/zerpo-idle.so
-rw-r--r-- ./usr/share/xscreensaver/config/zerpo.xml
-rw-r--r-- ./usr/share/man/man6/zerpo.6.gz
-rw-r--r-- ./usr/share/applications/screensavers/zerpo.desktop
-rw-r--r-- ./usr/share/doc/zerpo/copyright
-rw-r--r-- ./usr/share/doc/zerpo/changelog.gz
LIST
)
[[ $files == "$expected" ]] || fail "the package's files differ:$(diff <(echo "$expected") <(echo "$files"))"
! dpkg-deb -c "$DEB" | awk '{ print $2 }' | grep -vqx root/root || fail "files not owned by root"
mkdir "$WORK/root"
dpkg-deb -x "$DEB" "$WORK/root"
file "$WORK/root/usr/libexec/xscreensaver/zerpo" | grep -q ', stripped' || fail "the program is not stripped"
for module in zerpo-dialogs zerpo-idle; do
    file "$WORK/root/usr/lib/$multiarch/zerpo/$module.so" | grep -q ', stripped' || fail "$module.so is not stripped"
done
desktop=$WORK/root/usr/share/applications/screensavers/zerpo.desktop
grep -qx 'Exec=/usr/libexec/xscreensaver/zerpo --screensaver-entry' "$desktop" && grep -qx 'Categories=Screensaver;' "$desktop" ||
    fail "desktop entry: $(cat "$desktop")"
# zerpo on PATH: a relative link to the hack, so the command the README gives works.
[[ $(readlink "$WORK/root/usr/bin/zerpo") == ../libexec/xscreensaver/zerpo ]] ||
    fail "/usr/bin/zerpo: $(ls -l "$WORK/root/usr/bin/zerpo" 2>&1)"
"$WORK/root/usr/bin/zerpo" --help | grep -q '^usage: zerpo ' || fail "usr/bin/zerpo --help prints no usage"
ok "files: the hack and its link on PATH, its dialogs' and watcher's modules, zerpo.xml, zerpo.6.gz, the desktop entry, copyright and changelog"

# The manual page: maximal compression without a time stamp (so builds repeat), and it renders
# without a warning, naming every mode, hack option, the environment and the exit statuses.
page=$WORK/root/usr/share/man/man6/zerpo.6.gz
# gzip's header: flags (no file name), time stamp 0, extra flags 2 (maximal compression).
[[ $(od -An -tx1 -j3 -N6 "$page" | tr -d ' \n') == 000000000002 ]] ||
    fail "the manual page is not compressed with gzip -9n: header $(od -An -tx1 -N10 "$page")"
MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$WORK/man.txt" 2>"$WORK/man.err" || fail "man -l failed: $(cat "$WORK/man.err")"
[[ ! -s $WORK/man.err ]] || fail "man -l warns: $(cat "$WORK/man.err")"
for text in NAME SYNOPSIS DESCRIPTION MODES OPTIONS ENVIRONMENT 'EXIT STATUS' '/s' '/p ID, /l ID' \
    '--root' '--window-id ID' '--scale S' '--help' '--screensaver-entry' '--when-idle TIME' '--autostart on' \
    'STARTING WHEN IDLE' XDG_CONFIG_HOME DISPLAY XSCREENSAVER_WINDOW GDK_SCALE 'Zerpo 2.0.1.0' \
    "/usr/lib/$multiarch/zerpo/zerpo-dialogs.so"; do
    grep -qF -- "$text" "$WORK/man.txt" || fail "the manual page does not show '$text'"
done
ok "man -l renders zerpo(6) without warnings ($(wc -l <"$WORK/man.txt") lines)"

# lintian: no errors (warnings and notes are shown, not fatal).
lintian --info "$DEB" >"$WORK/lintian.txt" 2>&1 || true
grep -v '^N:' "$WORK/lintian.txt" | grep -v 'running with root privileges' | sed 's/^/  lintian: /' || true
! grep -q '^E:' "$WORK/lintian.txt" || fail "lintian reports errors"
ok "lintian reports no errors"
