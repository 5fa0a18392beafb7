# scripts/run-saver without a display, in a copy of the scripts whose build steps are stubbed (the
# built zerpo stands in for the one it would build): it configures a folder of its own exactly as
# the README's install steps configure theirs; it lets Xvfb choose a free display and stops when
# Xvfb fails, before any show starts; it fails when the show ends by itself; and otherwise leaves a
# screenshot of the show and no server behind.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER SOURCE_FOLDER
source "$(dirname "$0")/lib.sh"
SOURCE=$4
unset DISPLAY

REPO=$WORK/repo
mkdir -p "$REPO/scripts" "$REPO/build-saver/src/backends/linux" "$WORK/bin"
cp "$SOURCE/scripts/run-saver" "$SOURCE/scripts/setup-debian" "$REPO/scripts/"
# cmake only records what it was asked; Xvfb and zerpo record their arguments and run the real ones
# unless told to fail.
cat >"$WORK/bin/cmake" <<EOF
#!/bin/bash
echo "\$*" >>"$WORK/cmake.log"
EOF
cat >"$WORK/bin/Xvfb" <<EOF
#!/bin/bash
echo "\$*" >"$WORK/xvfb.args"
echo "\$\$" >"$WORK/xvfb.pid"
if [[ -e $WORK/xvfb-fails ]]; then echo "Fatal server error: (stand-in)" >&2; exit 1; fi
exec $(command -v Xvfb) "\$@"
EOF
cat >"$REPO/build-saver/src/backends/linux/zerpo" <<EOF
#!/bin/bash
echo "\$DISPLAY" >"$WORK/saver.display"
if [[ -e $WORK/saver-ends ]]; then exit 0; fi
exec "$ZERPO" "\$@"
EOF
chmod +x "$WORK/bin/cmake" "$WORK/bin/Xvfb" "$REPO/build-saver/src/backends/linux/zerpo"
run_saver() {
    rm -f "$WORK/cmake.log" "$WORK/xvfb.args" "$WORK/saver.display" "$REPO/out/zerpo-show.png"
    local status=0
    PATH=$WORK/bin:$PATH timeout 60 "$REPO/scripts/run-saver" >"$WORK/run.out" 2>&1 || status=$?
    return "$status"
}

# The configuration: build-saver, with the README's own options.
run_saver || fail "run-saver failed: $(cat "$WORK/run.out")"
configure=$(grep -m1 -- '-S \. -B' "$WORK/cmake.log")
[[ $configure == "-S . -B build-saver "* ]] || fail "run-saver configures another folder: $configure"
readme=$(sed -n 's/^cmake -S \. -B build \(-D.*\)$/\1/p' "$SOURCE/README.md" | head -n1)
[[ -n $readme ]] || fail "the README's install steps configure no build folder"
options() { tr ' ' '\n' <<<"$1" | grep '^-D' | sort; }
[[ $(options "$configure") == "$(options "$readme")" ]] ||
    fail "run-saver's options ($(options "$configure" | xargs)) are not the README's ($(options "$readme" | xargs))"
grep -qx -- '--build build-saver -j [0-9]* --target zerpo' "$WORK/cmake.log" || fail "builds: $(cat "$WORK/cmake.log")"
ok "configures and builds build-saver as the README configures build: $(options "$readme" | xargs)"

# The show on a display the server chose, a screenshot of it, and no server left.
grep -q -- '-displayfd' "$WORK/xvfb.args" || fail "Xvfb was not asked to choose the display: $(cat "$WORK/xvfb.args")"
! grep -qE '(^| ):[0-9]+( |$)' "$WORK/xvfb.args" || fail "Xvfb was given a display number: $(cat "$WORK/xvfb.args")"
shown=$(cat "$WORK/saver.display")
grep -qF "virtual display ($shown)" "$WORK/run.out" || fail "the report does not name $shown: $(cat "$WORK/run.out")"
[[ -s $REPO/out/zerpo-show.png ]] || fail "no screenshot"
cp "$REPO/out/zerpo-show.png" "$SHOTS/$TEST_NAME-show.png"
lit=$(convert "$REPO/out/zerpo-show.png" -fill white +opaque '#000000' -colorspace Gray -format '%[fx:mean > 0]' info:)
[[ $lit == 1 ]] || fail "the screenshot is all black"
# (The display's number may be taken again at once by another server: look at the process.)
gone() { [[ $(cat "/proc/$(cat "$WORK/xvfb.pid")/comm" 2>/dev/null) != Xvfb ]]; }
poll 5 gone || fail "the Xvfb of $shown still runs"
ok "showed on $shown, which Xvfb chose; screenshot taken; the server has gone"

# Xvfb fails: the script stops with Xvfb's message, before any show.
touch "$WORK/xvfb-fails"
status=0
run_saver || status=$?
rm "$WORK/xvfb-fails"
((status != 0)) || fail "run-saver succeeded although Xvfb failed: $(cat "$WORK/run.out")"
grep -q 'Xvfb failed.*Fatal server error' "$WORK/run.out" || fail "no word of Xvfb's failure: $(cat "$WORK/run.out")"
[[ ! -e $WORK/saver.display ]] || fail "the show started although Xvfb failed"
[[ ! -e $REPO/out/zerpo-show.png ]] || fail "a screenshot was taken although Xvfb failed"
ok "Xvfb failing: status $status, $(grep -m1 'Xvfb failed' "$WORK/run.out")"

# The show ends at once (as it does when another one runs): the script says so and fails.
touch "$WORK/saver-ends"
status=0
run_saver || status=$?
((status != 0)) || fail "run-saver succeeded although the show ended by itself"
grep -q 'the show ended by itself' "$WORK/run.out" || fail "no word of the show's end: $(cat "$WORK/run.out")"
[[ ! -e $REPO/out/zerpo-show.png ]] || fail "a screenshot was taken of no show"
ok "the show ending at once: status $status, reported"
