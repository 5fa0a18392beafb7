#!/bin/bash
# Inspects a built Zerpo.scr without running it: a GUI image of the expected kind, the icon group
# MAINICON with its four images (the 256 px one a PNG), the version resource 2.0.1.0 with its Japanese description, the
# manifest, imports from system DLLs only, and (32-bit) a file under 2 MiB.
# Usage: inspect.sh FILE pe32|pe32+
set -u
scr=$1 kind=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -f "$scr" ] || fail "no file $scr"

case $kind in
pe32) objdump=i686-w64-mingw32-objdump ;;
*) objdump=x86_64-w64-mingw32-objdump ;;
esac
command -v "$objdump" >/dev/null 2>&1 || objdump=objdump
command -v "$objdump" >/dev/null 2>&1 || fail "no objdump (install binutils-mingw-w64)"

description=$(file -b "$scr")
echo "-- $description"
case $kind in
pe32) [[ $description == "PE32 executable (GUI) Intel 80386"* ]] || fail "not a 32-bit GUI image: $description" ;;
pe32+) [[ $description == "PE32+ executable (GUI) x86-64"* ]] || fail "not a 64-bit GUI image: $description" ;;
*) fail "unknown kind $kind" ;;
esac

headers=$("$objdump" -p "$scr") || fail "objdump cannot read $scr"
grep -q "Subsystem.*(Windows GUI)" <<<"$headers" || fail "not the GUI subsystem"

# Imports: only DLLs that every Windows has; nothing of the compiler's runtime.
imports=$(grep "DLL Name:" <<<"$headers" | awk '{print $3}')
echo "-- imports:" $imports
[ -n "$imports" ] || fail "no import table"
for dll in $imports; do
    case ${dll,,} in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | msvcrt.dll) ;;
    *) fail "imports $dll" ;;
    esac
done

# Resources: four icon images, the icon group MAINICON, the version and the manifest.
resources=$(sed -n '/The .rsrc Resource Directory section/,$p' <<<"$headers")
[ -n "$resources" ] || fail "no resource section"
top_types=$(grep -E '^0[0-9a-f]{2}   Entry: ID:' <<<"$resources" | awk '{print $4}' | tr -d ,)
for type in 0x000003 0x00000e 0x000010 0x000018; do
    grep -qx "$type" <<<"$top_types" || fail "resource type $type missing (have: $(echo $top_types))"
done
grep -q "name: .*MAINICON" <<<"$resources" || fail "the icon group is not named MAINICON"
icons=$(awk '/^[0-9a-f][0-9a-f][0-9a-f]   Entry: ID: 0x000003/ {on = 1; next} /^[0-9a-f][0-9a-f][0-9a-f]   Entry/ {on = 0} on && /^[0-9a-f][0-9a-f][0-9a-f]     Entry/ {n++} END {print n + 0}' <<<"$resources")
[ "$icons" = 4 ] || fail "$icons icon images, expected 4 (32, 16, 48 and 256 px)"

hexdump() { od -An -v -tx1 | tr -d ' \n'; }
hex=$(hexdump <"$scr")
# The 256 px image: a PNG whose header says 256 x 256.
grep -q "89504e470d0a1a0a0000000d494844520000010000000100" <<<"$hex" || fail "no 256 x 256 PNG icon image"
# VS_FIXEDFILEINFO: signature, structure version, then file version 2.0 / 1.0.
grep -q "bd04effe0000010000000200000001000000020000000100" <<<"$hex" || fail "file version is not 2.0.1.0"
text=$(printf 'Zerpo（ゼルポー）のスクリーンセーバー' | iconv -f UTF-8 -t UTF-16LE | hexdump)
grep -q "$text" <<<"$hex" || fail "the version's description is not the Japanese text in UTF-16"
grep -q "$(printf 'FileDescription' | iconv -t UTF-16LE | hexdump)" <<<"$hex" || fail "no FileDescription"
# The version resource is filed under Japanese (0x411), the language of its string block 041104B0,
# and its Translation names the same: 0x0411 with code page 1200 (UTF-16).
version_languages=$(awk '/^[0-9a-f][0-9a-f][0-9a-f]   Entry: ID: 0x000010/ {on = 1; next} /^[0-9a-f][0-9a-f][0-9a-f]   Entry/ {on = 0} on && /^[0-9a-f][0-9a-f][0-9a-f]       Entry: ID:/ {print $4}' <<<"$resources" | tr -d , | xargs)
[ "$version_languages" = 0x000411 ] || fail "the version resource's language is $version_languages, expected 0x000411 (Japanese)"
grep -q "$(printf '041104B0' | iconv -t UTF-16LE | hexdump)" <<<"$hex" || fail "no string block 041104B0"
grep -q "$(printf 'Translation\0' | iconv -t UTF-16LE | hexdump)0000\(0000\)*1104b004" <<<"$hex" ||
    fail "the version's Translation is not 0x0411, 1200"
grep -aq "Microsoft.Windows.Common-Controls" "$scr" || fail "the manifest does not ask for common controls 6"
grep -aq "PerMonitorV2" "$scr" || fail "the manifest does not declare per-monitor DPI awareness"

# The self-contained 32-bit file, pictures for every scale included, stays under 2 MiB.
size=$(stat -c %s "$scr")
echo "-- size: $size bytes"
if [ "$kind" = pe32 ] && [ "$size" -ge $((2 * 1024 * 1024)) ]; then
    fail "the 32-bit image is $size bytes, not under 2 MiB"
fi

# The 32-bit image is built for SSE2: the i686 compiler's default uses none of these instructions
# (x87 arithmetic, scalar copies and fills).
if [ "$kind" = pe32 ]; then
    sse=$("$objdump" -d "$scr" | grep -cE '\s(movdqu|movdqa|cvtsi2sd|cvttsd2si|mulsd|addsd|subsd|divsd)\s')
    echo "-- SSE2 instructions: $sse"
    [ "$sse" -gt 0 ] || fail "no SSE2 instructions in the 32-bit image"
fi
echo "PASS"
