#!/usr/bin/env bash
# CPack builds the Debian package; unpacked into a scratch root it holds the
# hardened, stripped program, its compressed manual page, the copyright file
# and the changelog; it names its maintainer and runtime dependencies; and the
# unpacked program starts in an 80x25 terminal, shows the menu and ends on Esc.
# Usage: debian_package.sh <build dir> <project version>
set -euo pipefail
build=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog readelf file tmux; do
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

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
source_dir=$(cache_value qorvan_SOURCE_DIR)
maintainer=$(cache_value QORVAN_MAINTAINER)

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == qorvan ]] || fail "package name is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "package version is '$(field Version)'"
[[ $(field Maintainer) == "$maintainer" ]] || fail "maintainer is '$(field Maintainer)', not QORVAN_MAINTAINER '$maintainer'"
[[ $maintainer == *'<'*'@'*'>' ]] || fail "maintainer is '$maintainer'"
description=$(field Description)
for word in UTF-8 'code page 866'; do
  grep -qF "$word" <<<"$description" || fail "the description does not name $word: $description"
done
depends=$(field Depends)
[[ $depends =~ (^|, )libncursesw6\ \(\>=\ [0-9] ]] || fail "Depends lacks a versioned libncursesw6: $depends"

root=$tmp/root
dpkg -x "$deb" "$root"
binary=$root/usr/bin/qorvan
[[ -x $binary ]] || fail "usr/bin/qorvan is not in the package"

# Stripped, the compiler's notes included, and hardened: a position-independent
# executable, relocations read-only and bound at start, a stack protector and
# the checked forms of the C library's functions.
sections=$(readelf -SW "$binary")
for section in .symtab .comment '.note '; do
  [[ $sections != *" $section"* ]] || fail "the packaged binary keeps the section $section"
done
[[ $(readelf -hW "$binary") == *'Type:'*'DYN'* ]] || fail "the packaged binary is not position-independent"
grep -q 'GNU_RELRO' <<<"$(readelf -lW "$binary")" || fail "the packaged binary has no read-only relocations"
dynamic=$(readelf -dW "$binary")
grep -qE '\(FLAGS\).*BIND_NOW' <<<"$dynamic" || fail "the packaged binary does not bind at start"
grep -qE '\(FLAGS_1\).*PIE' <<<"$dynamic" || fail "the packaged binary lacks the PIE flag"
imports=$(readelf --dyn-syms -W "$binary")
grep -q ' __stack_chk_fail' <<<"$imports" || fail "the packaged binary has no stack protector"
# The checked functions need optimisation and give way to the sanitizers.
if [[ $(cache_value CMAKE_BUILD_TYPE) =~ ^(Release|RelWithDebInfo|MinSizeRel)$ &&
      $(cache_value QORVAN_SANITIZE) == OFF && $(cache_value QORVAN_FUZZ) == OFF ]]; then
  grep -qE ' __[a-z]+_chk(@|$)' <<<"$(grep -v __stack_chk_fail <<<"$imports")" \
    || fail "the packaged binary calls no checked (fortified) function"
fi

# Compressed with gzip -9n: the header holds neither a file name nor a time,
# so that the same sources give the same bytes.
reproducible_gzip() {
  [[ -f $1 ]] || fail "${1#"$root"} is not in the package"
  gzip -t "$1" || fail "${1#"$root"} is not a valid gzip file"
  local header
  header=$(od -An -tx1 -N10 "$1" | tr -d ' \n')
  # Magic, deflate, no flags (no name), time 0, extra flags 02 (best compression).
  [[ $header == 1f8b0800000000000203 ]] || fail "${1#"$root"} has the gzip header $header, not that of gzip -9n"
}
page=$root/usr/share/man/man1/qorvan.1.gz
reproducible_gzip "$page"
[[ ! -e ${page%.gz} ]] || fail "the package holds an uncompressed manual page too"
zcat "$page" | grep -q "\"qorvan $version\"" || fail "packaged manual page lacks version $version"

# The copyright file in the machine-readable format, its licence text that of LICENSE.
doc=$root/usr/share/doc/qorvan
copyright=$doc/copyright
[[ -f $copyright ]] || fail "usr/share/doc/qorvan/copyright is not in the package"
[[ $(head -1 "$copyright") == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] \
  || fail "copyright does not start with the format line: $(head -1 "$copyright")"
for line in 'Files: *' 'Copyright: 2026 The qorvan developers' 'License: Expat'; do
  grep -qxF "$line" "$copyright" || fail "copyright lacks the line '$line'"
done
licence_text=$(sed -n '/^License: Expat$/,${/^License:/d;s/^ \.$//;s/^ //;p}' "$copyright")
notice=$(sed -n '/^Permission /,$p' "$source_dir/LICENSE")
[[ -n $notice && $licence_text == "$notice" ]] \
  || fail "copyright's licence text differs from LICENSE:"$'\n'"$(diff <(echo "$notice") <(echo "$licence_text"))"

# The changelog: CHANGELOG.md in the form dpkg reads, newest release the package's.
changelog=$doc/changelog.gz
reproducible_gzip "$changelog"
zcat "$changelog" >"$tmp/changelog"
parsed=$(dpkg-parsechangelog -l "$tmp/changelog" 2>&1) || fail "dpkg-parsechangelog: $parsed"
[[ $parsed != *warning* ]] || fail "dpkg-parsechangelog warns: $parsed"
[[ $(dpkg-parsechangelog -l "$tmp/changelog" -S Version) == "$version" ]] || fail "changelog's newest version is not $version"
[[ $(dpkg-parsechangelog -l "$tmp/changelog" -S Maintainer) == "$maintainer" ]] || fail "changelog is not signed by QORVAN_MAINTAINER"
releases=$(grep -c '^## ' "$source_dir/CHANGELOG.md")
[[ $(grep -c '^qorvan (' "$tmp/changelog") == "$releases" ]] || fail "changelog has not the $releases releases of CHANGELOG.md"
for item in $(sed -n 's/^- \([A-Za-z]*\).*/\1/p' "$source_dir/CHANGELOG.md" | sort -u); do
  grep -q "^  \* $item" "$tmp/changelog" || fail "changelog lacks the item starting '$item'"
done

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
