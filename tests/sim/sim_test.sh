#!/usr/bin/env bash
# zerpo-sim as its users meet it: the record after creation, a dash and the catch, frames, and the
# refusal of bad input with status 2 and the line number.
set -uo pipefail
sim=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
field() { grep -o "\"$1\":[^,}]*" <<<"$2" | head -1 | cut -d: -f2; }

# Creation with the clock at midnight: seed 0 and the six draws after it.
dump=$(printf 'create 1024 768 0\ndump\n' | "$sim") || fail "create/dump failed"
for pair in FishBaseTop1=0 FishBaseTop2=16 FishBaseTop3=459 FishSpeed1=3 FishSpeed2=3 FishSpeed3=4 \
            StartMouseX=-1 MoveCloses=true DashState=0 CloseOnInput=true width=1024 height=768 \
            color='"clBlack"' cursor='"hidden"' closed=false; do
  [ "$(field "${pair%%=*}" "$dump")" = "${pair#*=}" ] || fail "${pair%%=*} is $(field "${pair%%=*}" "$dump"), want ${pair#*=}"
done
grep -q '"name":"ImgCloud5","left":528,"top":585,"width":186,"height":83' <<<"$dump" || fail "ImgCloud5's first layout"

# The first dash at midnight is dash 4; a click on the fish is the catch; then a move ends the show.
script='create 1024 768 0
move 10 700
timer2 0
tick 40
dump
down 535 400
up 535 400
dump
move 11 700
dump'
mapfile -t dumps < <(printf '%s\n' "$script" | "$sim")
[ "$(field cursor "${dumps[0]}")" = '"default"' ] || fail "pointer not shown during dash 4"
grep -q '"name":"ImgFish4","left":521,"top":376' <<<"${dumps[0]}" || fail "ImgFish4 not at 521,376 after 40 ticks"
[ "$(field Fish4Caught "${dumps[1]}")" = true ] || fail "click on ImgFish4 was no catch"
[ "$(field color "${dumps[1]}")" = '"clNavy"' ] || fail "sky not navy after the catch"
[ "$(field closed "${dumps[1]}")" = false ] || fail "the click ended the show"
[ "$(field closed "${dumps[2]}")" = true ] || fail "a move after the catch did not end the show"

# Frames as PNG files of the scene's size.
printf 'create 320 200 0 preview\ntick 10\nframe %s\n' "$out/f.png" | "$sim" || fail "frame failed"
[ "$(identify -format '%wx%h' "$out/f.png" 2>/dev/null)" = 320x200 ] || fail "frame is not 320x200"

# At a scale: the record stays logical, frames are device pixels.
dump=$(printf 'scale 2\ncreate 2048 1536 0\ndump\nframe %s\n' "$out/s2.png" | "$sim") || fail "scale 2 failed"
for pair in width=1024 height=768 scale=2 FishBaseTop3=459; do
  [ "$(field "${pair%%=*}" "$dump")" = "${pair#*=}" ] || fail "at scale 2 ${pair%%=*} is $(field "${pair%%=*}" "$dump"), want ${pair#*=}"
done
grep -q '"name":"ImgCloud5","left":528,"top":585,"width":186,"height":83' <<<"$dump" || fail "ImgCloud5's layout at scale 2"
[ "$(identify -format '%wx%h' "$out/s2.png" 2>/dev/null)" = 2048x1536 ] || fail "frame at scale 2 is not 2048x1536"

# Golden frames: a small preview and a large show after the catch, pixel for pixel.
golden=$(dirname "$0")/../golden
mkdir -p "$out/golden" && cp "$golden/regenerate.sh" "$out/golden/"
bash "$out/golden/regenerate.sh" "$sim"
for name in preview-152x112-tick60 show-1024x768-caught show-400x300-scale2; do
  differing=$(compare -metric AE "$out/golden/$name.png" "$golden/$name.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "frame $name differs from the golden one in $differing pixels"
done

# Bad input: one clear line naming the line number, status 2.
check_refusal() {
  local input=$1 pattern=$2
  err=$(printf '%b' "$input" | "$sim" 2>&1 >/dev/null); status=$?
  [ $status -eq 2 ] || fail "'$input' gave status $status, want 2"
  grep -qE "$pattern" <<<"$err" || fail "'$input' said '$err'"
}
check_refusal 'create 1024 768 0\nfly 1 2\n' '^zerpo-sim: line 2: unknown command'
check_refusal 'dump\n' '^zerpo-sim: line 1: .*create'
check_refusal 'create 1024 768\n' 'line 1: usage: create'
check_refusal 'create 1024 768 x\n' 'line 1: CLOCK_MS must be a whole number'
check_refusal 'create 1024 768 86400000\n' 'line 1: CLOCK_MS must be from 0 to 86399999'
check_refusal 'create 10 10 0 sideways\n' "line 1: .*'preview'"
check_refusal 'create 10 10 0\ntick -1\n' 'line 2: N must be from 0'
check_refusal 'create 10 10 0\nmove 1\n' 'line 2: usage: move X Y'
check_refusal 'create 10 10 0\nkey 65 hyper\n' "line 2: unknown modifier 'hyper'"
check_refusal 'create 10 10 0\nframe /nonexistent/dir/x.png\n' "line 2: cannot write"
check_refusal 'scale 0.5\n' 'line 1: S must be from 1 to 4'
check_refusal 'scale two\n' "line 1: S must be a number, not 'two'"

if [ $failures -eq 0 ]; then echo "zerpo-sim: all checks passed"; else exit 1; fi
