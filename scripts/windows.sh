#!/usr/bin/env bash
# The Windows program, on Debian: installs mingw-w64 and Wine when missing
# (as root; about 1.1 GB), cross-builds qorvan.exe with its resources and
# its ZIP into build-windows/ (cmake --preset windows), checks that
# qorvan.exe needs no DLL beyond Windows' own, lists its resources, and runs
# its tests under Wine. The Linux build's
# program (build/src/qorvan, or QORVAN_LINUX_PROGRAM), when there, is
# compared with it on the same keys and commands. With CI=true warnings are
# errors. Further arguments go to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install_dependencies.sh  # cmake, GoogleTest's sources, CLI11, tmux
# The cross compiler, Wine, the ZIP's user guide (cmark-gfm), the check of
# the exe's resources (icoutils) and the Russian locale that the tests give
# Wine (locales).
bash scripts/install_dependencies.sh g++-mingw-w64-x86-64-posix wine cmark-gfm icoutils locales

args=()
[[ ${CI:-} == true ]] && args+=(-DQORVAN_WERROR=ON)
linux=${QORVAN_LINUX_PROGRAM:-$root/build/src/qorvan}
[[ -x $linux ]] && args+=(-DQORVAN_LINUX_PROGRAM="$linux")
cmake --preset windows "${args[@]}" "$@"
cmake --build --preset windows -j "$(nproc)"

exe=build-windows/src/qorvan.exe
echo "qorvan.exe: $(stat -c %s "$exe") bytes; it imports:"
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}')
echo "$dlls"
# Windows' own: the kernel and the C runtime every Windows has.
while read -r dll; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll) ;;
    *) echo "FAIL: qorvan.exe needs $dll, which Windows does not bring" >&2; exit 1 ;;
  esac
done <<<"$dlls"
echo "qorvan.exe's resources (its tests check the icon, the version and the manifest):"
wrestool -l "$exe"
ls -l build-windows/qorvan-*-windows.zip

ctest --preset windows --no-tests=error -j "$(nproc)"
# The Wine server that the tests left running for one another.
WINEPREFIX=$root/build-windows/wineprefix wineserver -k 2>/dev/null || true
