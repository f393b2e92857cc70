#!/usr/bin/env bash
# CPack builds the Debian package; unpacked into a scratch root it holds the
# program and its manual page, names its runtime dependencies, and the unpacked
# program starts in an 80x25 terminal, shows the menu and ends on Esc.
# Usage: debian_package.sh <build dir> <project version>
set -euo pipefail
build=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps file tmux; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install_dependencies.sh installs it)"
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Package into the scratch folder, so parallel runs share nothing.
cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$tmp/cpack.log")"
debs=("$tmp/out"/qorvan_"$version"_*.deb)
[[ -f ${debs[0]} && ${#debs[@]} -eq 1 ]] || fail "no qorvan_${version}_<arch>.deb: $(ls "$tmp/out")"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == qorvan ]] || fail "package name is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "package version is '$(field Version)'"
[[ $(field Maintainer) == *'<'*'@'*'>' ]] || fail "maintainer is '$(field Maintainer)'"
[[ -n $(field Description) ]] || fail "no description"
depends=$(field Depends)
[[ $depends =~ (^|, )libncursesw6\ \(\>=\ [0-9] ]] || fail "Depends lacks a versioned libncursesw6: $depends"

root=$tmp/root
dpkg -x "$deb" "$root"
binary=$root/usr/bin/qorvan
[[ -x $binary ]] || fail "usr/bin/qorvan is not in the package"
page=$root/usr/share/man/man1/qorvan.1
[[ -f $page ]] || fail "usr/share/man/man1/qorvan.1 is not in the package"
grep -q "\"qorvan $version\"" "$page" || fail "packaged manual page lacks version $version"

# The unpacked program in an 80x25 terminal under a UTF-8 locale.
source "$(dirname "${BASH_SOURCE[0]}")/../terminal/tmux_harness.bash" "$binary"
trap 'harness_cleanup; rm -rf "$tmp"' EXIT
start_qorvan 80 25
wait_for_text "0. Закончить работу"
wait_for_quiet_screen
[[ $(screen_row 1) == "qorvan $version "* ]] || fail "the banner does not show version $version"
for item in "--- Основное меню ---" "1. Просмотреть базу" "6. Вывести в файл"; do
  grep -qxF -- "$item" <<<"$(screen_text)" || fail "menu line \"$item\" is missing"
done
send_keys Escape
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
[[ $(screen_row 1) == "Good bye" ]] || fail "row 1 is not \"Good bye\""
echo "Debian package OK: $(basename "$deb"), Depends: $depends"
