#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the program icon's PNG sizes from its SVG drawings with rsvg-convert (librsvg2-bin):
# resources/kaleidra.svg for 32 pixels and up, resources/kaleidra-small.svg, drawn on a
# 16-pixel grid, for the small sizes where the large drawing would blur. Run after changing
# either drawing:
#   scripts/make_icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/icons
mkdir -p "$out"
for size in 16 24 32 48 64 128 256; do
  drawing=resources/kaleidra.svg
  if [ "$size" -lt 32 ]; then drawing=resources/kaleidra-small.svg; fi
  rsvg-convert --width "$size" --height "$size" --format png "$drawing" \
    --output "$out/kaleidra-$size.png"
done
