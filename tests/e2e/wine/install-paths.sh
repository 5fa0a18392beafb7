#!/bin/bash
# The screen saver chosen before Zerpo comes back byte for byte from uninstall.cmd, whatever its
# path holds: %, !, ^, &, spaces, brackets; its ScreenSaveActive too. A path install.cmd cannot
# read exactly (here: any character beyond ASCII, which Wine's reg and cmd pass as ? through
# reg query's output) is refused in one line with status 1, the choice left as it was. And an
# install made by an earlier install.cmd (its record a file) is undone from that file.
. "$(dirname "$0")/lib.sh"
zw_env
"$ZW_WINESERVER" -p
trap 'zw_cleanup' EXIT
pass() { echo "ok - $*"; }

stage="$ZW_TMP/unpacked"
cmake --install "$(dirname "$ZERPO_SCR")" --prefix "$stage" >/dev/null || zw_fail "cannot install the 64-bit build"
mkdir -p "$stage/32-bit" && [ -f "$stage/32-bit/Zerpo.scr" ] || echo "a stand-in" >"$stage/32-bit/Zerpo.scr"

key='HKCU\Control Panel\Desktop'
# values: all of the Desktop key's values (and its default value), as reg query prints them.
# Now and then Wine's reg prints nothing just after a script ended: read again until it names the key.
values() {
    local out try
    for try in 1 2 3 4 5; do
        if out=$("$ZW_WINE" reg query "$key" 2>/dev/null) && grep -qa 'Desktop' <<<"$out"; then
            tr -d '\r' <<<"$out" | grep -a '^    ' | sort
            return
        fi
        sleep 0.5
    done
    zw_fail "reg query $key failed five times"
}
# data NAME: one value's data, read as UTF-16 from reg export so that nothing is lost on the way.
data() {
    rm -f "$ZW_TMP/export.reg"
    "$ZW_WINE" reg export "$key" 'C:\zerpo-export.reg' /y >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/zerpo-export.reg" | tr -d '\r' |
        sed -n "s/^\"$1\"=\"\\(.*\\)\"\$/\\1/p" | sed 's/\\\\/\\/g'
}
local_app_data=$("$ZW_WINE" cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
folder=$("$ZW_WINE" winepath -u "$local_app_data\\Programs\\Zerpo" 2>/dev/null | tr -d '\r')
[ -n "$folder" ] || zw_fail "no LOCALAPPDATA folder"
rm -rf "$folder"
run() {
    (cd "$stage" && LC_ALL=C.UTF-8 "$ZW_WINE" cmd /c "$1" </dev/null >"$ZW_TMP/out" 2>&1)
    STATUS=$?
    OUT=$(tr -d '\r' <"$ZW_TMP/out")
}

# path (under C:\) | ScreenSaveActive ("-": not there) | what install.cmd does: select or refuse
cases=(
    'Sav%x\p.scr|1|select'
    'Sav!y\p.scr|1|select'
    'Sav%PATH%!OS!\p.scr|0|select'
    'a^b & c (d)\e f.scr|1|select'
    'x%%y!!z^^\p q.scr|-|select'
    'Savé\p.scr|1|refuse'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r path active outcome <<<"$entry"
    win="C:\\$path"
    unix="$WINEPREFIX/drive_c/$(tr '\\' / <<<"$path")"
    mkdir -p "$(dirname "$unix")" && echo "a screen saver" >"$unix"
    "$ZW_WINE" reg add "$key" /v SCRNSAVE.EXE /t REG_SZ /d "$win" /f >/dev/null || zw_fail "reg add '$win'"
    if [ "$active" = - ]; then
        "$ZW_WINE" reg delete "$key" /v ScreenSaveActive /f >/dev/null 2>&1
    else
        "$ZW_WINE" reg add "$key" /v ScreenSaveActive /t REG_SZ /d "$active" /f >/dev/null
    fi
    [ "$(data SCRNSAVE.EXE)" = "$win" ] || zw_fail "the table's path '$win' reads back as '$(data SCRNSAVE.EXE)'"
    before=$(values)
    run install.cmd
    if [ "$outcome" = refuse ]; then
        [ "$STATUS" = 1 ] || zw_fail "'$win': install.cmd status $STATUS: $OUT"
        said=$(grep -a 'not selected' <<<"$OUT")
        [ "$(wc -l <<<"$said")" = 1 ] && [ -n "$said" ] || zw_fail "'$win': install.cmd does not say it in one line: $OUT"
        [ "$(values)" = "$before" ] && [ "$(data SCRNSAVE.EXE)" = "$win" ] ||
            zw_fail "'$win': install.cmd changed the choice: $(values)"
        run uninstall.cmd
        [ "$STATUS" = 0 ] && [ "$(data SCRNSAVE.EXE)" = "$win" ] || zw_fail "'$win': uninstall.cmd after a refusal: $STATUS: $OUT"
        pass "'$win': install.cmd refuses (status 1): \"$said\""
        continue
    fi
    [ "$STATUS" = 0 ] || zw_fail "'$win': install.cmd status $STATUS: $OUT"
    [ "$(values)" != "$before" ] || zw_fail "'$win': install.cmd did not select Zerpo"
    run uninstall.cmd
    [ "$STATUS" = 0 ] || zw_fail "'$win': uninstall.cmd status $STATUS: $OUT"
    [ "$(data SCRNSAVE.EXE)" = "$win" ] || zw_fail "'$win': uninstall.cmd gave back '$(data SCRNSAVE.EXE)'"
    [ "$(values)" = "$before" ] || zw_fail "'$win': after uninstall.cmd: $(diff <(echo "$before") <(values))"
    grep -qxF "The screen saver chosen before Zerpo is selected again: \"$win\"" <<<"$OUT" ||
        zw_fail "'$win': uninstall.cmd says: $OUT"
    "$ZW_WINE" reg query 'HKCU\Software\Zerpo' >/dev/null 2>&1 && zw_fail "'$win': uninstall.cmd left its record"
    [ ! -e "$folder" ] || zw_fail "'$win': uninstall.cmd left $(ls -A "$folder")"
    pass "'$win', ScreenSaveActive $active: given back exactly"
done

# An install made by an earlier install.cmd, whose record is a file (its path with a percent sign
# kept there): uninstall.cmd gives that back.
win='C:\Sav%x\p.scr'
"$ZW_WINE" reg add "$key" /v SCRNSAVE.EXE /t REG_SZ /d "$win" /f >/dev/null
"$ZW_WINE" reg add "$key" /v ScreenSaveActive /t REG_SZ /d 1 /f >/dev/null
run install.cmd
[ "$STATUS" = 0 ] || zw_fail "install.cmd status $STATUS: $OUT"
printf 'active=1\r\nactive_set=1\r\nsaver=%s\r\n' "$win" >"$folder/previous-screen-saver.txt"
"$ZW_WINE" reg delete 'HKCU\Software\Zerpo' /f >/dev/null 2>&1
run uninstall.cmd
[ "$STATUS" = 0 ] && [ "$(data SCRNSAVE.EXE)" = "$win" ] && [ "$(data ScreenSaveActive)" = 1 ] ||
    zw_fail "an earlier install's record: uninstall.cmd $STATUS, '$(data SCRNSAVE.EXE)': $OUT"
[ ! -e "$folder" ] || zw_fail "uninstall.cmd left $(ls -A "$folder")"
pass "an earlier install.cmd's record file: '$win' given back"
echo "PASS"
