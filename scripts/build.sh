#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into a build folder: scripts/build.sh BUILD_DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
opts=("$@")
[[ "${CI:-}" == "true" ]] && opts+=(-DKALEIDRA_WERROR=ON)
if [[ ! -f "$dir/CMakeCache.txt" ]] || ((${#opts[@]})); then
  cmake -S . -B "$dir" "${opts[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
