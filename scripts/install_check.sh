#!/usr/bin/env bash
# The fresh-machine check of an installation: installs a built tree into a temporary
# prefix, runs the installed renderer from there, and packs the Debian package.
#   scripts/install_check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
render=$prefix/bin/kaleidra-render
for f in share/man/man1/kaleidra-render.1 share/applications/kaleidra.desktop \
         share/icons/hicolor/16x16/apps/kaleidra.png share/icons/hicolor/256x256/apps/kaleidra.png \
         share/kaleidra/examples/02-hopalong-lace.cfg; do
  [[ -f $prefix/$f ]] || { echo "install check: $f is missing" >&2; exit 1; }
done

# From a folder of its own, with nothing of the source or build tree on the way.
cd "$work"
"$render" --help | grep -q '^usage: kaleidra-render'
"$render" --version | grep -q '^kaleidra-render '
"$render" --quiet --size 64 "$prefix/share/kaleidra/examples/02-hopalong-lace.cfg" lace.png
"$render" --quiet lace.png again.png
cmp -s lace.png again.png || { echo "install check: the PNG does not draw itself again" >&2; exit 1; }

# The Debian package holds the same files under /usr.
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null 2>&1)
deb=$(ls "$work"/deb/*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/kaleidra-render ./usr/share/man/man1/kaleidra-render.1 \
         ./usr/share/applications/kaleidra.desktop; do
  grep -q " $f\$" <<<"$contents" || { echo "install check: the package lacks $f" >&2; exit 1; }
done
echo "install check passed: $(basename "$deb")"
