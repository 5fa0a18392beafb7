#!/usr/bin/env bash
# Rewrites the golden frames with the given zerpo-sim; run it after the pictures change on purpose,
# then look at both frames before committing them.
set -euo pipefail
sim=$1
here=$(dirname "$0")
printf 'create 152 112 0 preview\ntick 60\nframe %s\n' "$here/preview-152x112-tick60.png" | "$sim"
printf 'create 1024 768 0\ntimer2 0\ntick 40\ndown 535 400\nup 535 400\ntick 20\nframe %s\n' \
  "$here/show-1024x768-caught.png" | "$sim"
# At scale 2: a 200 x 150 scene on 400 x 300 device pixels, with the dash fish crossing.
printf 'scale 2\ncreate 400 300 0\ntimer2 0\ntick 12\nframe %s\n' "$here/show-400x300-scale2.png" | "$sim"
