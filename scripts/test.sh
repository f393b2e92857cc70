#!/usr/bin/env bash
# Builds qorvan (see build.sh) and runs all its tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QORVAN_BUILD_DIR:-$root/build}

bash "$root/scripts/build.sh" "$@"
ctest --test-dir "$build" --no-tests=error --output-on-failure -j "$(nproc)"
