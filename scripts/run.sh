#!/usr/bin/env bash
# Builds the program alone (not its tests) and starts it in this terminal,
# in the clone's top folder, where it keeps its register qorvan.dat. The
# build's progress shows on one line; its whole log stays in the build
# folder, and is shown when the build fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# A relative QORVAN_BUILD_DIR is taken from the folder the script was started in.
build=$(realpath -m "${QORVAN_BUILD_DIR:-$root/build}")
mkdir -p "$build"
log=$build/run-build.log

# make's "[ 42%]" lines become one line that counts up, and the packages
# being installed are named; everything else goes to the log only.
show_progress() {
  local line
  while IFS= read -r line; do
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      printf '\rBuilding qorvan: %3s%%' "${BASH_REMATCH[1]}" >&2
    elif [[ $line == Installing\ * ]]; then
      printf '%s\n' "$line" >&2
    fi
  done
  printf '\n' >&2
}
echo "Building qorvan (the log is $log)" >&2
if ! QORVAN_BUILD_DIR=$build QORVAN_BUILD_TARGET=qorvan bash "$root/scripts/build.sh" "$@" 2>&1 |
  tee "$log" | show_progress; then
  cat "$log" >&2
  echo "The build failed; its log is $log" >&2
  exit 1
fi
cd "$root"
exec "$build/src/qorvan"
