#!/usr/bin/env bash
# Starts a private X server and runs the end-to-end test on it.
# usage: run_e2e.sh TEST-PROGRAM KALEIDRA KALEIDRA-RENDER [EXAMPLES-FOLDER]
# Exits 77 (skipped) only when no X server can be started.
set -u
test_program=$1
kaleidra=$2
renderer=$3
examples=${4:-}

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

# Xvfb picks a free display itself and writes its number to the file descriptor.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
  echo "SKIP: no X server could be started"
  cat "$work/xvfb.log"
  exit 77
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# What the toolkit and the programs keep for themselves stays in the work folder.
mkdir -p "$work/run" "$work/tmp" "$work/home"
mkdir -m 700 "$work/runtime"
export TMPDIR="$work/tmp" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
"$test_program" "$kaleidra" "$renderer" "$work/run" ${examples:+"$examples"}
status=$?
if ((status != 0)) && [[ -n "${KALEIDRA_E2E_KEEP:-}" ]]; then
  cp -r "$work/run" "$KALEIDRA_E2E_KEEP"
fi
exit $status
