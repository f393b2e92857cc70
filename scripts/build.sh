#!/usr/bin/env bash
# Installs what is missing, then configures and builds qorvan.
# The build folder is build/ (QORVAN_BUILD_DIR), the build type Release
# (QORVAN_BUILD_TYPE); QORVAN_BUILD_TARGET builds one target instead of all;
# further arguments go to cmake's configure step.
# With CI=true warnings are errors.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QORVAN_BUILD_DIR:-$root/build}

bash "$root/scripts/install_dependencies.sh"
args=(-DCMAKE_BUILD_TYPE="${QORVAN_BUILD_TYPE:-Release}")
[[ ${CI:-} == true ]] && args+=(-DQORVAN_WERROR=ON)
cmake -S "$root" -B "$build" "${args[@]}" "$@"
cmake --build "$build" -j "$(nproc)" ${QORVAN_BUILD_TARGET:+--target "$QORVAN_BUILD_TARGET"}
