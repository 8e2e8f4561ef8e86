#!/usr/bin/env bash
# Sets everything up and runs every test; ./test.sh --sanitize builds with ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
dir=build
opts=()
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-sanitize
  opts=(-DKALEIDRA_SANITIZE=ON)
fi
scripts/setup.sh
scripts/build.sh "$dir" "${opts[@]}"
export ASAN_OPTIONS=detect_leaks=0
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)"
