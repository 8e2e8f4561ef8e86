#!/usr/bin/env bash
# The exact pictures of the original procedures stay as they were drawn: every example of
# rows 1 ... 18, with at most 20000 points at 96 x 96, drawn by the renderer into a bitmap
# whose SHA-256 must be the one in exact_pictures.txt (made by the renderer these pictures
# were first drawn with). Regenerate the table only when those pictures are meant to change:
#   exact_pictures.sh RENDERER EXAMPLES_DIR TABLE --write
set -euo pipefail
renderer=$1 examples=$2 table=$3 mode=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for cfg in "$examples"/0[1-9]-*.cfg "$examples"/1[0-8]-*.cfg; do
  name=$(basename "$cfg" .cfg)
  # Fewer points keep the suite quick; the formulas and drivers run as in the full picture.
  awk -F= '$1 == "points" && $2 + 0 > 20000 { print "points=20000"; next } { print }' "$cfg" \
    > "$work/$name.cfg"
  "$renderer" --quiet --threads 2 --size 96 "$work/$name.cfg" "$work/$name.bmp"
  sum=$(sha256sum "$work/$name.bmp" | cut -d' ' -f1)
  if [[ $mode == --write ]]; then
    echo "$name $sum"
  elif ! grep -qx "$name $sum" "$table"; then
    echo "DIFFERS $name: $sum" >&2
    status=1
  fi
done
exit $status
