#!/usr/bin/env bash
# Builds qorvan and starts it in this terminal, in the clone's top folder,
# where it keeps its register qorvan.dat.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
echo "Building qorvan..." >&2
bash "$root/scripts/build.sh" "$@" >"${TMPDIR:-/tmp}/qorvan-build.log" 2>&1 || {
  cat "${TMPDIR:-/tmp}/qorvan-build.log" >&2
  echo "The build failed." >&2
  exit 1
}
# A relative QORVAN_BUILD_DIR is taken from the folder the script was started in.
binary=$(realpath "${QORVAN_BUILD_DIR:-$root/build}/src/qorvan")
cd "$root"
exec "$binary"
