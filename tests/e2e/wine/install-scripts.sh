#!/bin/bash
# The zip's install.cmd and uninstall.cmd under Wine (wine64 cmd /c), run from an unpacked folder
# whose name has spaces and brackets, as a browser names a second download. The folder is what the
# Windows builds install: Zerpo.scr in 64-bit and 32-bit, the scripts and the read-me.
# install.cmd copies the build that matches the Windows (as a 64-bit, a 32-bit and a WOW64
# prompt report it) to %LOCALAPPDATA%\Programs\Zerpo and selects it; a second run changes nothing;
# uninstall.cmd gives back the screen saver chosen before, unless another has been chosen since;
# both say so when there is nothing to do, and install.cmd refuses without its build.
# When something fails (Zerpo running, a folder that cannot be written) they change nothing and say
# so, naming the file or folder and the cause. They speak Japanese and English where the console
# reads code page 932 (a Japanese Windows; here Wine in a Japanese locale), English elsewhere.
. "$(dirname "$0")/lib.sh"
zw_env
# A display for the running Zerpo.scr, there before the session's first Wine process.
zw_start_display
# One server for the many short Wine commands, instead of one started and stopped for each.
"$ZW_WINESERVER" -p
LOCKED=()
unlock() {
    local d
    for d in "${LOCKED[@]}"; do chattr -i "$d" 2>/dev/null || chmod u+w "$d"; done
    LOCKED=()
}
trap 'unlock; zw_cleanup' EXIT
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

# cmd reads the scripts in the console's code page: they ship in code page 932. A console of another
# code page reads their Japanese lines byte by byte, and a second byte that is | or ^ there would
# break the line even where it is not run.
for f in install.cmd uninstall.cmd; do
    iconv -f CP932 -t UTF-8 "$stage/$f" >"$ZW_TMP/$f.txt" || zw_fail "$f is not in code page 932"
    grep -q 'Zerpo を' "$ZW_TMP/$f.txt" || zw_fail "$f has no Japanese lines"
    ! LC_ALL=C grep -aP '[\x80-\xff]' "$stage/$f" | LC_ALL=C grep -qaP '[|^]' ||
        zw_fail "$f: a Japanese line holds the byte of | or ^"
done
pass "install.cmd and uninstall.cmd in code page 932, no Japanese line holding | or ^"

key='HKCU\Control Panel\Desktop'
# value NAME: the Desktop key's value, empty when it is not set. values: both of the scripts'.
value() { "$ZW_WINE" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }
# Now and then Wine's reg prints nothing for a key that is there, just after a script ended: a
# reading is taken again until reg itself says it read the key.
values() {
    local out try
    for try in 1 2 3 4 5; do
        if out=$("$ZW_WINE" reg query "$key" 2>/dev/null) && grep -q 'Desktop' <<<"$out"; then
            tr -d '\r' <<<"$out" | awk '$1 == "SCRNSAVE.EXE" || $1 == "ScreenSaveActive" { print }' | sort
            return
        fi
        sleep 0.5
    done
    zw_fail "reg query $key failed five times"
}
set_value() { "$ZW_WINE" reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null || zw_fail "reg add $1"; }
clear_value() { "$ZW_WINE" reg delete "$key" /v "$1" /f >/dev/null 2>&1; }
local_app_data=$("$ZW_WINE" cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
folder=$("$ZW_WINE" winepath -u "$local_app_data\\Programs\\Zerpo" 2>/dev/null | tr -d '\r')
[ -n "$folder" ] || zw_fail "no LOCALAPPDATA folder"
rm -rf "$folder"

# run FOLDER SCRIPT [NAME=VALUE...]: wine64 cmd /c SCRIPT in the script's folder, after setting the
# given variables as that prompt would have them; its output (in UTF-8) in OUT, its status in STATUS.
# Wine's locale is Japanese (code page 932) unless LOCALE names another.
LOCALE=ja_JP.UTF-8
run() {
    local dir=$1 script=$2 command=$2 s
    shift 2
    if [ $# -gt 0 ]; then
        command=""
        for s in "$@"; do command+="set $s& "; done
        command+="call $script"
    fi
    (cd "$dir" && LC_ALL=$LOCALE "$ZW_WINE" cmd /c "$command" </dev/null >"$ZW_TMP/out" 2>&1)
    STATUS=$?
    OUT=$(iconv -c -f CP932 -t UTF-8 "$ZW_TMP/out" | tr -d '\r')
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
grep -q '^64 ビット版の Zerpo.scr を ".*" にコピーしました。$' <<<"$OUT" && grep -qx 'Zerpo をスクリーンセーバーに選びました。' <<<"$OUT" ||
    zw_fail "install.cmd does not say it in Japanese: $OUT"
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

# With the choice cleared by hand after the install, none stays chosen, and uninstall.cmd says so.
run "$stage" install.cmd
clear_value SCRNSAVE.EXE
run "$stage" uninstall.cmd
[ "$STATUS" = 0 ] && [ ! -e "$folder" ] && [ -z "$(value SCRNSAVE.EXE)" ] || zw_fail "uninstall.cmd after the choice was cleared: status $STATUS: $OUT"
grep -qx 'No screen saver is selected; that stays so.' <<<"$OUT" && grep -qx 'スクリーンセーバーは選ばれていません。そのままにします。' <<<"$OUT" ||
    zw_fail "uninstall.cmd after the choice was cleared says: $OUT"
pass "uninstall.cmd with no screen saver selected: \"$(tail -n 3 <<<"$OUT" | head -n 1)\""

# A console in another code page gets the English lines only.
LOCALE=C.UTF-8
run "$stage" install.cmd
[ "$STATUS" = 0 ] && grep -q 'now your screen saver' <<<"$OUT" || zw_fail "install.cmd in English: status $STATUS: $OUT"
LC_ALL=C grep -qaP '[\x80-\xff]' "$ZW_TMP/out" && zw_fail "install.cmd wrote Japanese to a console of code page 437: $OUT"
run "$stage" uninstall.cmd
[ "$STATUS" = 0 ] && [ ! -e "$folder" ] || zw_fail "uninstall.cmd in English: status $STATUS: $OUT"
LC_ALL=C grep -qaP '[\x80-\xff]' "$ZW_TMP/out" && zw_fail "uninstall.cmd wrote Japanese to a console of code page 437: $OUT"
pass "in code page 437 both scripts speak English only"

# A folder that cannot be written: the folder to make, or the folder to copy into. (Root writes
# anywhere that is not immutable.) cmd's own text of the cause ends the sentence; Wine in a
# Japanese locale garbles it on the way, so these run in English.
lock() {
    mkdir -p "$1"
    if [ "$(id -u)" = 0 ]; then chattr +i "$1" 2>/dev/null || return 1; else chmod a-w "$1"; fi
    LOCKED+=("$1")
}
set_value SCRNSAVE.EXE 'C:\windows\system32\notepad.exe'
set_value ScreenSaveActive 0
before=$(state)
chosen=$(values)
programs=$(dirname "$folder")
cases=(
    "$programs|Cannot make the folder \"$local_app_data\\Programs\\Zerpo\": Access denied."
    "$folder|Cannot copy Zerpo.scr into the folder \"$local_app_data\\Programs\\Zerpo\": Access denied."
)
for entry in "${cases[@]}"; do
    locked=${entry%%|*} said=${entry#*|}
    if ! lock "$locked"; then
        zw_log "cannot make $locked immutable (chattr): left out"
        continue
    fi
    run "$stage" install.cmd
    unlock
    [ "$STATUS" = 1 ] || zw_fail "install.cmd into a locked folder: status $STATUS: $OUT"
    grep -qxF "$said" <<<"$OUT" || zw_fail "install.cmd into a locked folder does not say '$said': $OUT"
    grep -qx 'Zerpo was not installed.' <<<"$OUT" || zw_fail "install.cmd into a locked folder: $OUT"
    [ "$(values)" = "$chosen" ] || zw_fail "install.cmd into a locked folder changed the choice: $(values)"
    [ -z "$(find "$folder" -type f 2>/dev/null)" ] || zw_fail "install.cmd into a locked folder left files: $(ls -A "$folder")"
    rm -rf "$folder"
    pass "install.cmd where it cannot write: \"$said\""
done
LOCALE=ja_JP.UTF-8

# While the installed copy runs, neither script changes anything: install.cmd keeps the installed
# copy and says so; uninstall.cmd removes nothing and selects nothing else.
run "$stage" install.cmd
[ "$STATUS" = 0 ] || zw_fail "install.cmd: status $STATUS: $OUT"
installed=$(state)
ZW_EXE=$folder/Zerpo.scr zw_start /s
zw_wait_window TForm1
run "$stage" install.cmd
[ "$STATUS" = 1 ] || zw_fail "install.cmd while Zerpo runs: status $STATUS: $OUT"
[ "$(state)" = "$installed" ] || zw_fail "install.cmd while Zerpo runs changed: $(diff <(echo "$installed") <(state))"
grep -q '^Cannot replace ".*\\Zerpo.scr": ' <<<"$OUT" && grep -qx 'The installed Zerpo was left as it was.' <<<"$OUT" &&
    grep -qx 'インストールしてあった Zerpo は元のままです。' <<<"$OUT" || zw_fail "install.cmd while Zerpo runs says: $OUT"
grep -q 'not installed' <<<"$OUT" && zw_fail "install.cmd while Zerpo runs says it is not installed: $OUT"
pass "install.cmd while Zerpo runs: status 1, nothing changed, \"$(grep -x 'The installed.*' <<<"$OUT")\""
run "$stage" uninstall.cmd
[ "$STATUS" = 1 ] || zw_fail "uninstall.cmd while Zerpo runs: status $STATUS: $OUT"
[ "$(state)" = "$installed" ] || zw_fail "uninstall.cmd while Zerpo runs changed: $(diff <(echo "$installed") <(state))"
grep -q '^Cannot remove ".*\\Zerpo.scr": ' <<<"$OUT" && grep -qx 'Nothing was changed.' <<<"$OUT" &&
    grep -qx '何も変えていません。' <<<"$OUT" || zw_fail "uninstall.cmd while Zerpo runs says: $OUT"
pass "uninstall.cmd while Zerpo runs: status 1, nothing changed, \"$(grep '^Cannot remove' <<<"$OUT")\""
zw_running || zw_fail "the show ended during the scripts"
xdotool key a
zw_wait_exit 20
run "$stage" uninstall.cmd
[ "$STATUS" = 0 ] && [ ! -e "$folder" ] && [ "$(state)" = "$before" ] || zw_fail "uninstall.cmd after the show: status $STATUS: $OUT"
pass "after the show uninstall.cmd removes Zerpo and gives back the choice"

# With no screen saver chosen before, none after, and ScreenSaveActive as it was: a value that was
# not there is not there after, an empty one stays empty.
# name|ScreenSaveActive before ("-": not there)
cases=("absent|-" "empty|" "0|0" "1|1")
for entry in "${cases[@]}"; do
    IFS='|' read -r name active <<<"$entry"
    clear_value SCRNSAVE.EXE
    if [ "$active" = - ]; then clear_value ScreenSaveActive; else set_value ScreenSaveActive "$active"; fi
    before=$(values)
    run "$stage" install.cmd
    [ "$STATUS" = 0 ] && selects_installed || zw_fail "ScreenSaveActive $name: install.cmd status $STATUS: $OUT"
    run "$stage" uninstall.cmd
    [ "$STATUS" = 0 ] && [ ! -e "$folder" ] || zw_fail "ScreenSaveActive $name: uninstall.cmd status $STATUS: $OUT"
    [ "$(values)" = "$before" ] || zw_fail "ScreenSaveActive $name: after uninstall.cmd '$(values)', before '$before'"
    grep -qx 'No screen saver is selected now.' <<<"$OUT" || zw_fail "ScreenSaveActive $name: uninstall.cmd says: $OUT"
    pass "no screen saver before, ScreenSaveActive $name: the same after uninstall.cmd"
done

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
    [ "$STATUS" = 0 ] && [ -z "$(values)" ] || zw_fail "$sets: after uninstall.cmd $(values)"
    pass "$sets: the $build build; uninstalled, neither value there"
done
echo "PASS"
