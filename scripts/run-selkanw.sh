#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts SELKANW.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/bin/selkanw" "$@"
