#!/usr/bin/env bash
# The README's GNU Parallel recipe run on this machine alone (the login ":" is the local
# machine where the recipe names hosts): an animation split into jobs of --from/--frames
# and a batch split into --shard jobs give the files of one run in one process.
#   parallel_recipe.sh KALEIDRA_RENDER EXAMPLES_FOLDER
set -euo pipefail
render=$1
examples=$2
command -v parallel >/dev/null || { echo "GNU Parallel is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# GNU Parallel keeps its own files in the home folder.
mkdir "$work/home"
export HOME="$work/home"
cfg=$examples/07-lorenz-two-lobe.cfg
inputs=("$examples"/0[1-5]*.cfg)

# 20 frames as 4 jobs of 5, two at a time.
mkdir "$work/split" "$work/whole"
parallel --will-cite -S 2/: "$render" --quiet -j 1 --size 48 --from '{= $_ = ($_ - 1) * 5 + 1 =}' \
  --frames 5 "$cfg" "$work/split/frame-%03d.png" ::: 1 2 3 4
"$render" --quiet --size 48 --frames 20 "$cfg" "$work/whole/frame-%03d.png"
diff -r "$work/split" "$work/whole"
[[ $(ls "$work/whole" | wc -l) -eq 20 ]]

# A batch as 3 shards.
parallel --will-cite -S : "$render" --quiet --size 48 --out-dir "$work/shards" --shard {}/3 \
  "${inputs[@]}" ::: 1 2 3
"$render" --quiet --size 48 --out-dir "$work/one" "${inputs[@]}"
diff -r "$work/shards" "$work/one"
[[ $(ls "$work/one" | wc -l) -eq ${#inputs[@]} ]]
echo "the recipe's files equal a one-process run"
