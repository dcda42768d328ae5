#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests and benchmarks) and starts SELKANW.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
BUILD_TARGET=programs "$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/bin/selkanw" "$@"
