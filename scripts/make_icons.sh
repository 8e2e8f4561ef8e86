#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the program icon from one of our examples: drawn by kaleidra-render at 256 pixels,
# then averaged down to the smaller sizes with ffmpeg. Run after changing the example:
#   scripts/make_icons.sh build/cli/kaleidra-render
set -euo pipefail
cd "$(dirname "$0")/.."
render=${1:-build/cli/kaleidra-render}
out=resources/icons
mkdir -p "$out"
"$render" --quiet --size 256 examples/17-icon-star-of-six.cfg "$out/kaleidra-256.png"
for size in 16 24 32 48 64 128; do
  ffmpeg -nostdin -hide_banner -loglevel error -y -i "file:$out/kaleidra-256.png" \
    -vf "scale=$size:$size:flags=area" "file:$out/kaleidra-$size.png"
done
