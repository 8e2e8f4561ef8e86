#!/usr/bin/env bash
# Sets everything up and starts Kaleidra.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build
exec build/kaleidra "$@"
