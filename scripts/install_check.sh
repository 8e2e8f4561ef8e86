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
         share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         share/icons/hicolor/scalable/apps/$id.svg share/kaleidra/translations/kaleidra_de.qm \
         share/kaleidra/examples/02-hopalong-lace.cfg share/kaleidra/palettes/fire.map \
         share/kaleidra/help/index.html; do
  [[ -f $prefix/$f ]] || fail "$f is missing"
done
others=$(find "$prefix/share/kaleidra/palettes" -type f ! -name '*.map')
[[ -z $others ]] || fail "the palettes folder holds more than palettes: $others"

desktop-file-validate "$prefix/share/applications/$id.desktop"
report=$(appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml") ||
  fail "appstreamcli validate: $report"
# The MIME type compiles; its magic finds a configuration by its [Name] section, and no
# glob claims other programs' .cfg files: an example is a configuration, a grub.cfg is not.
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/$id.xml" "$work/mime/packages/"
XDG_DATA_HOME=$work update-mime-database "$work/mime"
grep -qa '\[Name\]' "$work/mime/magic" || fail "the MIME type has no magic rule"
! grep -q 'kaleidra' "$work/mime/globs2" || fail "the MIME type claims files by name"
grep -qx 'MimeType=application/x-kaleidra-configuration;' \
  "$prefix/share/applications/$id.desktop" || fail "the desktop entry claims other types"
printf 'set timeout=5\nmenuentry "Debian" {\n  linux /vmlinuz root=/dev/sda1\n}\n' >"$work/grub.cfg"
cp "$prefix/share/kaleidra/examples/02-hopalong-lace.cfg" "$work/lace.cfg"
typeOf() { # the type gio (GLib's shared-mime-info reader) gives a file
  XDG_DATA_HOME=$work XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$1" |
    sed -n 's/.*standard::content-type: //p'
}
[[ $(typeOf "$work/lace.cfg") == application/x-kaleidra-configuration ]] ||
  fail "an example is not a Kaleidra configuration but $(typeOf "$work/lace.cfg")"
[[ $(typeOf "$work/grub.cfg") != application/x-kaleidra-configuration ]] ||
  fail "a grub.cfg is taken for a Kaleidra configuration"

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
