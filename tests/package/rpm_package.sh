#!/usr/bin/env bash
# CPack builds the RPM package beside the Debian one, from the same install
# rules: unpacked, both hold the same files byte for byte (the bash
# completion among them). The RPM names its version, licence and packager,
# carries CHANGELOG.md's releases as its changelog, and depends on ncursesw.
# Usage: rpm_package.sh <build dir> <project version>
set -euo pipefail
build=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack rpm rpm2cpio cpio dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install_dependencies.sh installs it)"
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -G 'DEB;RPM' -B "$tmp/out" >"$tmp/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$tmp/cpack.log")"
rpms=("$tmp/out"/qorvan-"$version"-1.*.rpm)
[[ -f ${rpms[0]} && ${#rpms[@]} -eq 1 ]] || fail "no qorvan-$version-1.<arch>.rpm: $(ls "$tmp/out")"
package=${rpms[0]}

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
maintainer=$(cache_value QORVAN_MAINTAINER)
source_dir=$(cache_value qorvan_SOURCE_DIR)
tag() { rpm -qp --qf "%{$1}" "$package"; }
[[ $(tag NAME) == qorvan && $(tag VERSION) == "$version" && $(tag RELEASE) == 1 ]] \
  || fail "package is $(tag NAME) $(tag VERSION)-$(tag RELEASE)"
[[ $(tag LICENSE) == MIT ]] || fail "licence is $(tag LICENSE)"
[[ $(tag PACKAGER) == "$maintainer" ]] || fail "packager is '$(tag PACKAGER)', not QORVAN_MAINTAINER"
[[ $(tag PREFIXES) == '(none)' ]] || fail "the package is relocatable: $(tag PREFIXES)"
requires=$(rpm -qpR "$package")
grep -q '^libncursesw\.so\.6()(64bit)$' <<<"$requires" || fail "no dependency on ncursesw: $requires"

changelog=$(rpm -qp --changelog "$package")
releases=$(grep -c '^## ' "$source_dir/CHANGELOG.md")
[[ $(grep -c '^\* ' <<<"$changelog") == "$releases" ]] || fail "changelog has not the $releases releases of CHANGELOG.md"
[[ $(head -1 <<<"$changelog") == "* "*" $maintainer - $version-1" ]] || fail "newest changelog entry: $(head -1 <<<"$changelog")"

mkdir "$tmp/rpm" "$tmp/deb"
(cd "$tmp/rpm" && rpm2cpio "$package" | cpio -idm --quiet) || fail "cannot unpack $package"
dpkg-deb -x "$tmp/out"/qorvan_"$version"_*.deb "$tmp/deb"
[[ -x $tmp/rpm/usr/bin/qorvan && -s $tmp/rpm/usr/share/bash-completion/completions/qorvan ]] \
  || fail "the program or its bash completion is missing: $(cd "$tmp/rpm" && find . -type f)"
diff -r "$tmp/deb" "$tmp/rpm" >&2 || fail "the Debian and RPM packages hold different files (Debian <, RPM >)"
echo "RPM package OK: $(basename "$package"), $(cd "$tmp/rpm" && find . -type f | wc -l) files as in the Debian package"
