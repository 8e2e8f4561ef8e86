#!/bin/sh
# Runs a test with TMPDIR, HOME and XDG_RUNTIME_DIR in a folder of its own under TMPDIR,
# removed when the test ends however it ends: what the toolkit keeps there (its runtime
# folder, the file dialogs' history) stays out of the machine's folders and other runs.
#   in_temporary_folder.sh PROGRAM [ARGUMENT...]
folder=$(mktemp -d "${TMPDIR:-/tmp}/kaleidra-test-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -m 700 "$folder/runtime" "$folder/home" "$folder/tmp" || exit 1
TMPDIR=$folder/tmp HOME=$folder/home XDG_RUNTIME_DIR=$folder/runtime "$@"
