#!/usr/bin/env bash
# The portable core includes only the standard library and its own headers: no window-system header
# may creep into src/ outside the backends' folders.
set -uo pipefail
root=$1
mapfile -t files < <(find "$root/src" -maxdepth 2 \( -name '*.h' -o -name '*.cpp' \) -not -path '*/platform/sdl/*' \
                     -not -path '*/platform/win32/*' | sort)
[ ${#files[@]} -gt 10 ] || { echo "FAIL: found only ${#files[@]} core files under $root/src"; exit 1; }
bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${files[@]}" |
      grep -vE '#[[:space:]]*include[[:space:]]*("(platform/)?[A-Za-z0-9]+\.h"|<[a-z_]+>)')
if [ -n "$bad" ]; then
  echo "FAIL: the core includes headers that are neither its own nor the standard library's:"
  echo "$bad"
  exit 1
fi
echo "core includes: ${#files[@]} files checked, standard library and own headers only"
