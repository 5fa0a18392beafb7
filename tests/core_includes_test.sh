#!/usr/bin/env bash
# The layers' include rules. The forms (src/forms) and the application on them (src/*.cpp) include
# only the standard library and headers of their own layer or the one below: no window-system
# header, and never a header of a layer above (an application header in the forms, a backend's
# anywhere outside the backends). The one library allowed is stb_image, in the forms, for PNG.
# The Linux program's rooms keep their direction too: common holds the C library and the layers
# below only; x11 and wayland build on common and never on each other; dialogs on nothing of ours
# but the forms' geometry; the watcher (idle) on common alone, talking to the sessions through
# system libraries and never through either show.
set -uo pipefail
root=$1
std='<[a-z_]+>'
status=0
names() {  # the headers in the given folders, as an alternation of quoted bare names
  local list
  mapfile -t list < <(for d in "$@"; do find "$d" -maxdepth 1 -name '*.h' -printf '%f\n'; done | sed 's/\./\\./')
  local IFS='|'
  echo "\"(${list[*]})\""
}
check() {  # label, allowed pattern, files...
  local label=$1 allowed=$2; shift 2
  [ $# -gt 0 ] || { echo "FAIL: no $label files under $root/src"; status=1; return; }
  local bad
  bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$@" |
        grep -vE "#[[:space:]]*include[[:space:]]*($allowed)")
  if [ -n "$bad" ]; then
    echo "FAIL: $label files include what their layer may not:"
    echo "$bad"
    status=1
  else
    echo "$label: $# files checked"
  fi
}
mapfile -t forms < <(find "$root/src/forms" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort)
mapfile -t app < <(find "$root/src" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort)
mapfile -t headless < <(find "$root/src/backends/headless" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort)
# A bare name is a header of the same folder (or, for a backend, of the application it drives).
check forms "\"forms/[A-Za-z0-9]+\.h\"|$(names "$root/src/forms")|$std|<stb_image\.h>" "${forms[@]}"
check application "\"forms/[A-Za-z0-9]+\.h\"|$(names "$root/src")|$std" "${app[@]}"
check headless-backend "\"forms/[A-Za-z0-9]+\.h\"|$(names "$root/src" "$root/src/backends/headless")|$std" \
      "${headless[@]}"
# The Linux rooms. Angled includes there are system headers; quoted ones must be of the room, of
# a room below it, of the application or of the forms.
linux=$root/src/backends/linux
if [ -d "$linux" ]; then
  room() { find "$linux/$1" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort; }
  mapfile -t common < <(room common)
  mapfile -t x11 < <(room x11)
  mapfile -t wayland < <(room wayland)
  mapfile -t dialogs < <(room dialogs)
  mapfile -t idle < <(room idle)
  below="\"forms/[A-Za-z0-9]+\.h\"|$(names "$root/src")"
  generated='"[a-z0-9-]+-client-protocol\.h"'
  # common: the C library and POSIX, no window system.
  check linux-common "$below|$(names "$linux/common")|$std|<(sys/)?[a-z_]+\.h>" "${common[@]}"
  check linux-x11 "$below|$(names "$linux/common" "$linux/x11" "$linux/dialogs")|<[^>]+>" "${x11[@]}"
  check linux-wayland "$below|$(names "$linux/common" "$linux/wayland")|$generated|<[^>]+>" "${wayland[@]}"
  check linux-dialogs "\"forms/Geometry\.h\"|$(names "$linux/dialogs")|<[^>]+>" "${dialogs[@]}"
  check linux-idle "$below|$(names "$linux/common" "$linux/idle")|$generated|<[^>]+>" "${idle[@]}"
  check linux-main "$below|$(names "$linux/common" "$linux/x11" "$linux/wayland" "$linux/idle")|<[^>]+>" "$linux/main.cpp"
  # No edge between the two shows through system headers either.
  if grep -nE '#[[:space:]]*include[[:space:]]*<(wayland|xkbcommon)' "${x11[@]}" "${common[@]}"; then
    echo "FAIL: the X11 show or common includes Wayland headers"; status=1
  fi
  if grep -nE '#[[:space:]]*include[[:space:]]*<(X11/|SDL|gtk|gdk)' "${wayland[@]}" "${common[@]}"; then
    echo "FAIL: the Wayland show or common includes X11, SDL or GTK headers"; status=1
  fi
  # The watcher starts the show as a program of its own: no toolkit of the shows in it.
  if grep -nE '#[[:space:]]*include[[:space:]]*<(SDL|gtk|gdk|xkbcommon)' "${idle[@]}"; then
    echo "FAIL: the watcher includes a show's toolkit"; status=1
  fi
  # Its logic library needs no session: no system library beyond the C and C++ ones.
  for file in "${idle[@]}"; do
    case $(basename "$file") in IdleCommandLine.*|IdleSourceChoice.*|IdleWatch.*|AutostartEntry.*) ;; *) continue ;; esac
    if grep -nE '#[[:space:]]*include[[:space:]]*<(X11/|wayland|gio|glib)' "$file"; then
      echo "FAIL: the watcher's logic ($file) includes a session's library"; status=1
    fi
  done
fi
[ ${#forms[@]} -gt 10 ] || { echo "FAIL: found only ${#forms[@]} forms files"; status=1; }
exit $status
