#!/usr/bin/env bash
# `cmake --install` lays out the program and its manual page under a prefix,
# where man finds the page by name.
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
page=$tmp/prefix/share/man/man1/qorvan.1
[[ -f $page ]] || fail "share/man/man1/qorvan.1 is not installed"
found=$(MANPATH=$tmp/prefix/share/man man -w qorvan 2>&1) || fail "man -w qorvan: $found"
[[ $found == "$page" ]] || fail "man finds $found instead of $page"
grep -q "^\.TH QORVAN 1 .*\"qorvan $version\"" "$page" || fail "installed page lacks version $version"
echo "install tree OK"
