#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: installs the missing Debian packages, then
# configures the build folder. Quick when everything is already in place.
set -euo pipefail

packages=(g++ cmake make pkg-config qt6-base-dev zlib1g-dev libpng-dev
          libgtest-dev libbenchmark-dev fonts-liberation xvfb xauth xdotool
          ffmpeg parallel groff-base clang)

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
