#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as Debian would, from a clean clone of the checked-out commit
# (dpkg-buildpackage -us -uc -b, with DEB_BUILD_OPTIONS=nocheck unless --check is given),
# and runs lintian on it: no error, no warning. --twice builds a second clone at another
# path and requires the same bytes in every .deb.
#   scripts/package_check.sh [--check] [--twice]
set -euo pipefail
check=false
twice=false
for arg in "$@"; do
  case $arg in
    --check) check=true ;;
    --twice) twice=true ;;
    *) echo "usage: scripts/package_check.sh [--check] [--twice]" >&2; exit 2 ;;
  esac
done
source=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$source" rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

build() { # build FOLDER: a clone in FOLDER/kaleidra, its packages beside it
  mkdir -p "$1"
  git clone -q --no-hardlinks "$source" "$1/kaleidra"
  git -C "$1/kaleidra" checkout -q --detach "$commit"
  local options=${DEB_BUILD_OPTIONS:-}
  $check || options="$options nocheck"
  (cd "$1/kaleidra" && DEB_BUILD_OPTIONS=$options dpkg-buildpackage -us -uc -b \
     -j"$(nproc)" >"$1/build.log" 2>&1) || { tail -n 40 "$1/build.log"; fail "dpkg-buildpackage failed"; }
}

build "$work/one"
changes=$(ls "$work"/one/*.changes)
lintian --fail-on error,warning "$changes" || fail "lintian reports errors or warnings"
if $twice; then
  build "$work/another/place"
  for deb in "$work"/one/*.deb; do
    cmp -s "$deb" "$work/another/place/$(basename "$deb")" ||
      fail "$(basename "$deb") differs between builds at different paths"
  done
fi
for deb in "$work"/one/*.deb; do
  printf 'package check passed: %s %s\n' "$(basename "$deb")" "$(sha256sum <"$deb" | cut -c1-16)"
done
$twice && echo "package check: the same bytes from a second clone at another path"
exit 0
