#!/usr/bin/env bash
# `cmake --install` lays out the program, its compressed manual page (which
# man finds by name), its bash completion and its copyright and changelog
# under a prefix.
# Usage: install_tree.sh <build dir> <project version>
set -euo pipefail
build=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 \
  || fail "cmake --install failed: $(cat "$tmp/install.log")"
[[ -x $tmp/prefix/bin/qorvan ]] || fail "bin/qorvan is not installed"
page=$tmp/prefix/share/man/man1/qorvan.1.gz
[[ -f $page ]] || fail "share/man/man1/qorvan.1.gz is not installed"
[[ ! -e $tmp/prefix/share/man/man1/qorvan.1 ]] || fail "an uncompressed qorvan.1 is installed too"
found=$(MANPATH=$tmp/prefix/share/man man -w qorvan 2>&1) || fail "man -w qorvan: $found"
[[ $found == "$page" ]] || fail "man finds $found instead of $page"
zcat "$page" | grep -q "^\.TH QORVAN 1 .*\"qorvan $version\"" || fail "installed page lacks version $version"
[[ -s $tmp/prefix/share/bash-completion/completions/qorvan ]] || fail "share/bash-completion/completions/qorvan is not installed"
for file in copyright changelog.gz; do
  [[ -s $tmp/prefix/share/doc/qorvan/$file ]] || fail "share/doc/qorvan/$file is not installed"
done
echo "install tree OK"
