#!/bin/bash
# The zip's install.cmd and uninstall.cmd under Wine (wine64 cmd /c), run from an unpacked folder
# whose name has spaces and brackets, as a browser names a second download. The folder is what the
# Windows builds install: Zerpo.scr in 64-bit and 32-bit, the scripts and the read-me.
# install.cmd copies the build that matches the Windows (as a 64-bit, a 32-bit and a WOW64
# prompt report it) to %LOCALAPPDATA%\Programs\Zerpo and selects it; a second run changes nothing;
# uninstall.cmd gives back the screen saver chosen before, unless another has been chosen since;
# both say so when there is nothing to do, and install.cmd refuses without its build.
. "$(dirname "$0")/lib.sh"
zw_env
# One server for the many short Wine commands, instead of one started and stopped for each.
"$ZW_WINESERVER" -p
trap '"$ZW_WINESERVER" -k >/dev/null 2>&1; "$ZW_WINESERVER" -w >/dev/null 2>&1; rm -rf "$ZW_TMP"' EXIT
pass() { echo "ok - $*"; }

# The shipped layout, from the builds' own install rules.
stage="$ZW_TMP/Downloads/Zerpo 2.0.1.0 (1)"
cmake --install "$(dirname "$ZERPO_SCR")" --prefix "$stage" >/dev/null || zw_fail "cannot install the 64-bit build"
if [ -f "${ZERPO_WIN32_SCR:-}" ] && [ -f "$(dirname "$ZERPO_WIN32_SCR")/cmake_install.cmake" ]; then
    cmake --install "$(dirname "$ZERPO_WIN32_SCR")" --prefix "$stage" >/dev/null || zw_fail "cannot install the 32-bit build"
else
    mkdir -p "$stage/32-bit" && echo "a stand-in for the 32-bit build" >"$stage/32-bit/Zerpo.scr"
fi
for f in readme.txt install.cmd uninstall.cmd 64-bit/Zerpo.scr 32-bit/Zerpo.scr; do
    [ -f "$stage/$f" ] || zw_fail "the unpacked zip has no $f"
done
cmp -s "$stage/64-bit/Zerpo.scr" "$stage/32-bit/Zerpo.scr" && zw_fail "the two builds are the same file"

# The read-me as Notepad needs it: UTF-8 with a byte-order mark, CRLF; Japanese and English.
[ "$(head -c 3 "$stage/readme.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || zw_fail "readme.txt has no UTF-8 byte-order mark"
for f in readme.txt install.cmd uninstall.cmd; do
    lf=$(tr -d '\r' <"$stage/$f" | wc -l)
    crlf=$(grep -c $'\r$' "$stage/$f")
    [ "$lf" = "$crlf" ] || zw_fail "$f: $crlf of $lf lines end in CRLF"
done
iconv -f UTF-8 -t UTF-8 "$stage/readme.txt" >/dev/null || zw_fail "readme.txt is not UTF-8"
for text in 'Zerpo（ゼルポー）のスクリーンセーバー  バージョン 2.0.1.0' '動作環境' 'SSE2' 'Windows 7 以降' \
    'What it needs' 'Windows 7 or later' 'What ends the show' 'install.cmd' 'uninstall.cmd'; do
    grep -qF "$text" "$stage/readme.txt" || zw_fail "readme.txt does not say '$text'"
done
pass "the unpacked zip: both builds, the scripts (CRLF), readme.txt (UTF-8 with BOM, CRLF, Japanese and English)"

key='HKCU\Control Panel\Desktop'
# value NAME: the Desktop key's value, empty when it is not set. values: both of the scripts'.
value() { "$ZW_WINE" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }
values() {
    "$ZW_WINE" reg query "$key" 2>/dev/null | tr -d '\r' |
        awk '$1 == "SCRNSAVE.EXE" || $1 == "ScreenSaveActive" { print }' | sort
}
set_value() { "$ZW_WINE" reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null || zw_fail "reg add $1"; }
clear_value() { "$ZW_WINE" reg delete "$key" /v "$1" /f >/dev/null 2>&1; }
local_app_data=$("$ZW_WINE" cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
folder=$("$ZW_WINE" winepath -u "$local_app_data\\Programs\\Zerpo" 2>/dev/null | tr -d '\r')
[ -n "$folder" ] || zw_fail "no LOCALAPPDATA folder"
rm -rf "$folder"

# run FOLDER SCRIPT [NAME=VALUE...]: wine64 cmd /c SCRIPT in the script's folder, after setting the
# given variables as that prompt would have them; its output in OUT, its status in STATUS.
run() {
    local dir=$1 script=$2 command=$2 s
    shift 2
    if [ $# -gt 0 ]; then
        command=""
        for s in "$@"; do command+="set $s& "; done
        command+="call $script"
    fi
    (cd "$dir" && "$ZW_WINE" cmd /c "$command" </dev/null >"$ZW_TMP/out" 2>&1)
    STATUS=$?
    OUT=$(tr -d '\r' <"$ZW_TMP/out")
}
# state: everything the scripts may change, for comparing.
state() {
    values
    (cd "$folder" 2>/dev/null && find . -type f -exec md5sum {} + | sort) || echo "no folder"
}
selects_installed() {
    local selected
    selected=$(value SCRNSAVE.EXE)
    [ -n "$selected" ] && [ "$("$ZW_WINE" winepath -u "$selected" 2>/dev/null | tr -d '\r')" -ef "$folder/Zerpo.scr" ]
}

# Without its build beside it (run from inside the zip, say) install.cmd refuses and changes nothing.
set_value SCRNSAVE.EXE 'C:\windows\system32\notepad.exe'
set_value ScreenSaveActive 0
mkdir "$ZW_TMP/alone" && cp "$stage/install.cmd" "$ZW_TMP/alone/"
before=$(state)
run "$ZW_TMP/alone" install.cmd
[ "$STATUS" = 1 ] || zw_fail "install.cmd without its build: status $STATUS: $OUT"
grep -q 'is missing' <<<"$OUT" || zw_fail "install.cmd without its build does not say so: $OUT"
[ "$(state)" = "$before" ] || zw_fail "install.cmd without its build changed something"
pass "install.cmd without its build: status 1, \"$(head -n1 <<<"$OUT")\""

# Install from the 64-bit prompt, then again: the same state.
run "$stage" install.cmd
[ "$STATUS" = 0 ] || zw_fail "install.cmd: status $STATUS: $OUT"
cmp -s "$folder/Zerpo.scr" "$stage/64-bit/Zerpo.scr" || zw_fail "the installed Zerpo.scr is not the 64-bit build"
selects_installed || zw_fail "SCRNSAVE.EXE is '$(value SCRNSAVE.EXE)', not the installed file"
[ "$(value ScreenSaveActive)" = 1 ] || zw_fail "ScreenSaveActive is '$(value ScreenSaveActive)'"
grep -q '64-bit' <<<"$OUT" && grep -q 'now your screen saver' <<<"$OUT" || zw_fail "install.cmd does not say what it did: $OUT"
pass "install.cmd: the 64-bit build in $local_app_data\\Programs\\Zerpo, SCRNSAVE.EXE=$(value SCRNSAVE.EXE), ScreenSaveActive=1"
installed=$(state)
run "$stage" install.cmd
[ "$STATUS" = 0 ] || zw_fail "install.cmd again: status $STATUS: $OUT"
[ "$(state)" = "$installed" ] || zw_fail "install.cmd again changed: $(diff <(echo "$installed") <(state))"
pass "install.cmd again: nothing changed"

# Uninstall gives back what was chosen before; a second run has nothing to do.
run "$stage" uninstall.cmd
[ "$STATUS" = 0 ] || zw_fail "uninstall.cmd: status $STATUS: $OUT"
[ ! -e "$folder" ] || zw_fail "uninstall.cmd left $(ls -A "$folder")"
[ "$(state)" = "$before" ] || zw_fail "uninstall.cmd did not give back the settings: $(state)"
pass "uninstall.cmd: the folder is gone, SCRNSAVE.EXE and ScreenSaveActive are as before"
run "$stage" uninstall.cmd
[ "$STATUS" = 0 ] && grep -q 'nothing to remove' <<<"$OUT" || zw_fail "uninstall.cmd again: status $STATUS: $OUT"
[ "$(state)" = "$before" ] || zw_fail "uninstall.cmd again changed something"
pass "uninstall.cmd again: \"$OUT\""

# Another screen saver chosen after the install stays chosen.
run "$stage" install.cmd
set_value SCRNSAVE.EXE 'C:\windows\system32\winver.exe'
run "$stage" uninstall.cmd
[ "$STATUS" = 0 ] && [ ! -e "$folder" ] || zw_fail "uninstall.cmd after another choice: status $STATUS: $OUT"
[ "$(value SCRNSAVE.EXE)" = 'C:\windows\system32\winver.exe' ] || zw_fail "uninstall.cmd undid a later choice"
pass "uninstall.cmd after another screen saver was chosen: that one stays"

# The build for each kind of Windows prompt; with no screen saver before, none after.
clear_value SCRNSAVE.EXE
clear_value ScreenSaveActive
cases=(
    "PROCESSOR_ARCHITECTURE=AMD64|64-bit"
    "PROCESSOR_ARCHITECTURE=x86 PROCESSOR_ARCHITEW6432=AMD64|64-bit"
    "PROCESSOR_ARCHITECTURE=x86|32-bit"
    "PROCESSOR_ARCHITECTURE=ARM64|32-bit"
)
for entry in "${cases[@]}"; do
    sets=${entry%|*} build=${entry#*|}
    # shellcheck disable=SC2086
    run "$stage" install.cmd $sets
    [ "$STATUS" = 0 ] || zw_fail "$sets: install.cmd status $STATUS: $OUT"
    cmp -s "$folder/Zerpo.scr" "$stage/$build/Zerpo.scr" || zw_fail "$sets: not the $build build"
    # shellcheck disable=SC2086
    run "$stage" uninstall.cmd $sets
    [ "$STATUS" = 0 ] && [ -z "$(value SCRNSAVE.EXE)" ] && [ "$(value ScreenSaveActive)" = 0 ] ||
        zw_fail "$sets: after uninstall.cmd SCRNSAVE.EXE='$(value SCRNSAVE.EXE)' ScreenSaveActive='$(value ScreenSaveActive)'"
    pass "$sets: the $build build; uninstalled, no screen saver selected"
done
echo "PASS"
