#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up and runs every test; ./test.sh --sanitize builds with ASan and UBSan;
# ./test.sh --fuzz SECONDS builds the fuzz targets with clang and runs each for SECONDS.
set -euo pipefail
cd "$(dirname "$0")"
dir=build
# Tests on, also in a folder that ./run.sh configured without them.
opts=(-DKALEIDRA_TESTS=ON)
if [[ "${1:-}" == "--fuzz" ]]; then
  seconds=${2:?"usage: ./test.sh --fuzz SECONDS"}
  scripts/setup.sh
  CC=clang CXX=clang++ scripts/build-fuzz.sh build-fuzz
  exec scripts/fuzz.sh build-fuzz "$seconds"
fi
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-sanitize
  opts+=(-DKALEIDRA_SANITIZE=ON)
fi
scripts/setup.sh
scripts/build.sh "$dir" "${opts[@]}"
export ASAN_OPTIONS=detect_leaks=0
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)"
