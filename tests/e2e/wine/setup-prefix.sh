#!/bin/bash
# Makes the suite's Wine prefix once (reused while its settings are unchanged): a fresh 64-bit
# prefix without the Mono and Gecko prompts, the Japanese font linked so that the texts can be read
# in screenshots, and Wine's windows decorated by the window manager.
. "$(dirname "$0")/lib.sh"
zw_env
trap 'rm -rf "$ZW_TMP"' EXIT

# The registry settings, as a UTF-16 file so that the Japanese face name survives any code page.
reg=$ZW_TMP/zerpo-test.reg
cat <<'REG' | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE >"$reg.body"
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]
"MS Shell Dlg"="MSGOTHIC.TTC,IPAPGothic"
"MS Shell Dlg 2"="MSGOTHIC.TTC,IPAPGothic"
"Microsoft Sans Serif"="MSGOTHIC.TTC,IPAPGothic"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"ＭＳ Ｐゴシック"="IPAPGothic"
"MS PGothic"="IPAPGothic"
"MS UI Gothic"="IPAPGothic"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="Y"
"Managed"="Y"
REG
printf '\xff\xfe' | cat - "$reg.body" >"$reg"

stamp=$WINEPREFIX/.zerpo-test-stamp
want=$(cat "$reg" | md5sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && [ -f "$WINEPREFIX/system.reg" ]; then
    zw_log "prefix $WINEPREFIX is ready"
    exit 0
fi

for f in /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf /usr/share/fonts/truetype/ipafont-gothic/ipagp.ttf; do
    [ -f "$f" ] && font=$f
done
[ -n "${font:-}" ] || zw_fail "IPAPGothic (ipagp.ttf) is missing: install fonts-ipafont-gothic"

"$ZW_WINESERVER" -k >/dev/null 2>&1
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
zw_log "making the prefix $WINEPREFIX"
"$ZW_WINE" wineboot -i >/dev/null 2>&1 || zw_fail "wineboot failed"
"$ZW_WINESERVER" -w
# The font in the prefix's own font folder, where a link finds it by file name. Wine writes its own
# links for Tahoma, the message boxes' font, at every start, naming MSGOTHIC.TTC as "MS UI Gothic":
# the font takes that file's name, and the replacements give it that face name.
cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/MSGOTHIC.TTC"
# A relative name: regedit would read a leading / as a switch.
(cd "$ZW_TMP" && "$ZW_WINE" regedit zerpo-test.reg >/dev/null 2>&1) || zw_fail "regedit failed"
"$ZW_WINESERVER" -w
echo "$want" >"$stamp"
zw_log "prefix ready"
