#!/usr/bin/env bash
# Builds qorvan and starts it in this terminal, in the current folder, where
# it keeps its register qorvan.dat.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
echo "Building qorvan..." >&2
bash "$root/scripts/build.sh" "$@" >"${TMPDIR:-/tmp}/qorvan-build.log" 2>&1 || {
  cat "${TMPDIR:-/tmp}/qorvan-build.log" >&2
  echo "The build failed." >&2
  exit 1
}
exec "${QORVAN_BUILD_DIR:-$root/build}/src/qorvan"
