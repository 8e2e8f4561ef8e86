#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for SECONDS each: scripts/fuzz.sh BUILD_DIR SECONDS. Seeds come from
# examples/; each target keeps its corpus in BUILD_DIR/corpus and a finding in
# BUILD_DIR/findings. Prints, per target, the inputs run and the time taken.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
seconds=$2
seeds=$dir/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{configuration,palette,numbers,png} "$dir/findings"

# Configurations as they are, and as settings files (the targets' first byte picks the kind).
for f in examples/*.cfg; do
  b=$(basename "$f" .cfg)
  cp "$f" "$seeds/configuration/$b"
  { printf '\0'; cat "$f"; } >"$seeds/configuration/$b-cfg"
  { printf '\1'; cat "$f"; } >"$seeds/configuration/$b-ini"
  # The palette as palette text and as a ".map" file; the numbers it holds.
  p=$(sed -n 's/^palette=//p' "$f" | tr -d '\r')
  printf '%s' "$p" >"$seeds/palette/$b-text"
  printf '%s' "$p" | tr '|' '\n' >"$seeds/palette/$b-map"
  sed -n 's/^[a-zA-Z]*=\([-+0-9.eE]*\)\r\{0,1\}$/\1/p' "$f" | sort -u | while read -r n; do
    [[ -n "$n" ]] && printf '%s' "$n" >"$seeds/numbers/n-$(printf '%s' "$n" | md5sum | cut -c1-12)"
  done
done

# PNGs as the renderer writes them, each carrying its configuration (the renderer of this
# build, when it was built).
if [[ -x "$dir/cli/kaleidra-render" ]]; then
  for f in examples/*.cfg; do
    # Few points: the instrumented renderer is slow, and a seed need not be a fine picture.
    sed 's/^points=.*/points=2000/' "$f" >"$seeds/few-points.cfg"
    "$dir/cli/kaleidra-render" --quiet --threads 1 --size 12 "$seeds/few-points.cfg" \
      "$seeds/png/$(basename "$f" .cfg).png" || echo "no seed from $f"
  done
  rm -f "$seeds/few-points.cfg"
fi

declare -A seedsOf=(
  [fuzz_ini_file]=configuration [fuzz_configuration_file]=configuration
  [fuzz_document_load]=configuration [fuzz_load_and_draw]="configuration png"
  [fuzz_palette]=palette [fuzz_numbers]=numbers [fuzz_png_configuration]=png
  [fuzz_discover_near]="configuration png"
)
status=0
for target in fuzz_ini_file fuzz_configuration_file fuzz_document_load fuzz_palette \
              fuzz_numbers fuzz_load_and_draw fuzz_png_configuration fuzz_discover_near; do
  corpus=$dir/corpus/$target
  mkdir -p "$corpus"
  log=$dir/findings/$target.log
  seedFolders=()
  for s in ${seedsOf[$target]}; do seedFolders+=("$seeds/$s"); done
  start=$SECONDS
  if ! "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$dir/findings/$target-" \
      "$corpus" "${seedFolders[@]}" >"$log" 2>&1; then
    echo "$target: FINDING (see $log)"
    tail -n 40 "$log"
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  printf '%s: %s inputs in %d s, corpus %s files\n' "$target" "$runs" \
    $((SECONDS - start)) "$(ls "$corpus" | wc -l)"
done
exit $status
