#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what running needs and starts Kaleidra: installs only the packages the program
# needs and builds only the program (./test.sh sets up and builds everything).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --run
# A folder ./test.sh configured keeps its tests; a fresh one is configured without them.
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -DKALEIDRA_TESTS=OFF >/dev/null
fi
cmake --build build --parallel "$(nproc)" --target kaleidra kaleidra_help
exec build/kaleidra "$@"
