#!/usr/bin/env bash
# Renders every example configuration into docs/gallery/ (after ./test.sh or ./run.sh built
# the renderer): examples/render-gallery.sh [SIZE]
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-320}
renderer=build/cli/kaleidra-render
[[ -x $renderer ]] || { echo "Build first: ./test.sh" >&2; exit 1; }
mkdir -p docs/gallery
for cfg in examples/*.cfg; do
  name=$(basename "$cfg" .cfg)
  echo "$name"
  "$renderer" --quiet --size "$size" "$cfg" "docs/gallery/$name.png"
done
