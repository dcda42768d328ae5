#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs every test, then once more under a German locale.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup-deps.sh"
BUILD_DIR=$build "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
echo "== Tests under LC_ALL=de_DE.UTF-8"
LC_ALL=de_DE.UTF-8 ctest --test-dir "$build" -j "$jobs" --output-on-failure
echo "== Tests under the C locale"
LC_ALL=C.UTF-8 ctest --test-dir "$build" -j "$jobs" --output-on-failure
