# The show with a Wayland socket that does not exist and no X display: one line that names both and
# why, and status 1 (rather than only the X library's complaint).
# Arguments: ZERPO
set -euo pipefail
zerpo=$1
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
status=0
err=$(env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" WAYLAND_DISPLAY=zerpo-none LANG=C.UTF-8 \
    "$zerpo" /s 2>&1 >/dev/null) || status=$?
expected="zerpo: neither the Wayland compositor (zerpo-none: No such file or directory) nor an X display (DISPLAY is not set) could be reached"
[[ $status == 1 ]] || { echo "FAIL: status $status, expected 1" >&2; exit 1; }
[[ $err == "$expected" ]] || { printf 'FAIL: said\n%s\nexpected\n%s\n' "$err" "$expected" >&2; exit 1; }
echo "ok - $expected"
