#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up for run.sh and test.sh: installs the missing Debian packages. Quick when
# everything is already in place.
#   scripts/setup.sh        what building, testing and checking need (./test.sh, CI)
#   scripts/setup.sh --run  only what building and running the program need (./run.sh)
#   scripts/setup.sh --bench  also the yardstick the draft benchmark measures against
set -euo pipefail

# Building and running the window ("Arial" comes from fonts-liberation); dpkg-dev brings
# dpkg-buildflags, so the first build is already hardened, and with file the dpkg-shlibdeps
# that gives the README's cpack package its dependencies; qt6-l10n-tools the lrelease that
# compiles the translations.
packages=(g++ cmake make pkg-config qt6-base-dev zlib1g-dev libpng-dev fonts-liberation
          dpkg-dev file qt6-l10n-tools)
if [[ "${1:-}" != "--run" ]]; then
  # Tests, benchmarks, end-to-end tests under Xvfb, the renderer's video and parallel
  # recipes, the manual page check, the fuzz targets with clang's fuzzer and sanitizer
  # runtimes, the installation check and the Debian package build from a clone (git).
  packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool ffmpeg parallel groff-base clang
             libclang-rt-14-dev lintian desktop-file-utils appstream shared-mime-info
             libglib2.0-bin build-essential debhelper python3 git)
  # The Python module and its Dask front end, built and tested with Debian's own Python,
  # and packaged as python3-kaleidra (dh-python).
  packages+=(pybind11-dev python3-dev python3-numpy python3-dask python3-distributed
             python3-pytest dh-python)
fi
# The draft benchmark's double-precision yardstick (bench/numba_orbits.py); tests don't need it.
[[ "${1:-}" == "--bench" ]] && packages+=(python3-numba)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
