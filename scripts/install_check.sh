#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The fresh-machine check of an installation: installs a built tree into a temporary
# prefix, runs the installed renderer from there, validates the desktop entry, the
# AppStream metainfo and the MIME type, packs the Debian package and runs lintian on it.
#   scripts/install_check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
id=org.codeberg.kaleidra.Kaleidra
fail() { echo "install check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
render=$prefix/bin/kaleidra-render
for f in share/man/man1/kaleidra-render.1.gz share/man/man1/kaleidra.1.gz \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/mime/packages/$id.xml share/doc/kaleidra/copyright \
         share/doc/kaleidra/changelog.gz share/doc/kaleidra/README.md \
         share/icons/hicolor/16x16/apps/kaleidra.png share/icons/hicolor/256x256/apps/kaleidra.png \
         share/kaleidra/examples/02-hopalong-lace.cfg share/kaleidra/palettes/fire.map \
         share/kaleidra/help/index.html; do
  [[ -f $prefix/$f ]] || fail "$f is missing"
done
others=$(find "$prefix/share/kaleidra/palettes" -type f ! -name '*.map')
[[ -z $others ]] || fail "the palettes folder holds more than palettes: $others"

desktop-file-validate "$prefix/share/applications/$id.desktop"
report=$(appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml") ||
  fail "appstreamcli validate: $report"
# The MIME type compiles, and its magic finds a configuration by its [Name] section.
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/$id.xml" "$work/mime/packages/"
XDG_DATA_DIRS="$work:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" update-mime-database "$work/mime"
grep -q 'application/x-kaleidra-configuration:\*\.cfg' "$work/mime/globs2" ||
  fail "the MIME type has no *.cfg glob"
grep -qa '\[Name\]' "$work/mime/magic" || fail "the MIME type has no magic rule"

# From a folder of its own, with nothing of the source or build tree on the way.
cd "$work"
"$render" --help | grep -q '^usage: kaleidra-render'
"$render" --version | grep -q '^kaleidra-render '
"$render" --quiet --size 64 "$prefix/share/kaleidra/examples/02-hopalong-lace.cfg" lace.png
"$render" --quiet lace.png again.png
cmp -s lace.png again.png || fail "the PNG does not draw itself again"
"$render" --quiet lace.png - | cmp -s - lace.png || fail "standard output is not the PNG"
# The Python module, when the build made it (a package of its own): imported from the
# prefix by Debian's own interpreter, its picture the installed renderer's.
cmake --install "$build" --prefix "$prefix" --component python >/dev/null
module=$(find "$prefix/lib" -path '*/dist-packages/kaleidra/__init__.py' 2>/dev/null | head -n 1)
if [[ -n $module ]]; then
  PYTHONPATH=$(dirname "$(dirname "$module")") /usr/bin/python3 - "$prefix" <<'PYTHON' ||
import sys, kaleidra
c = kaleidra.load(sys.argv[1] + "/share/kaleidra/examples/02-hopalong-lace.cfg")
c.write("lace-python.png", size=64)
assert c.render(size=32).shape == (32, 32, 3)
PYTHON
    fail "the installed Python module does not work"
  cmp -s lace.png lace-python.png || fail "the Python module's PNG is not the renderer's"
fi

# The Debian package holds the same files under /usr, and lintian finds nothing to say
# beyond information.
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null 2>&1) || fail "cpack failed"
deb=$(ls "$work"/deb/*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/kaleidra ./usr/bin/kaleidra-render ./usr/share/man/man1/kaleidra-render.1.gz \
         ./usr/share/applications/$id.desktop ./usr/share/doc/kaleidra/copyright; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb" ||
  fail "lintian reports errors or warnings on $(basename "$deb")"
echo "install check passed: $(basename "$deb")"
