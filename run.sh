#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what running needs and starts Kaleidra: installs only the packages the programs
# need and builds only the window and the renderer (./test.sh sets up and builds
# everything, and recompiles nothing built here: the same flags, hardening included).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --run
# A folder ./test.sh configured keeps its tests; a fresh one is configured without them.
if [[ ! -f build/CMakeCache.txt ]]; then
  opts=(-DKALEIDRA_TESTS=OFF)
  # As scripts/build.sh builds in CI.
  [[ "${CI:-}" == "true" ]] && opts+=(-DKALEIDRA_WERROR=ON)
  cmake -S . -B build "${opts[@]}" >/dev/null
fi
cmake --build build --parallel "$(nproc)" --target kaleidra kaleidra-render kaleidra_help
exec build/kaleidra "$@"
