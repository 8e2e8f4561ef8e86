#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the fuzz targets and the renderer (clang, the core instrumented, no
# window):
# CC=clang CXX=clang++ scripts/build-fuzz.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
opts=(-DKALEIDRA_GUI=OFF -DKALEIDRA_FUZZ=ON)
[[ "${CI:-}" == "true" ]] && opts+=(-DKALEIDRA_WERROR=ON)
cmake -S . -B "$dir" "${opts[@]}" >/dev/null
# The renderer too: it writes the PNGs that seed the PNG targets.
cmake --build "$dir" --parallel "$(nproc)" --target fuzz_targets kaleidra-render
