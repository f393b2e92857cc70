#!/usr/bin/env bash
# The manual page renders without a warning in groff, man and mandoc's
# lint, fits an 80-column terminal, has the usual sections and carries the
# project version.
# Usage: man_page.sh <configured qorvan.1> <project version>
set -euo pipefail
page=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in groff man lexgrog mandoc; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install_dependencies.sh installs it)"
done
[[ -f $page ]] || fail "no manual page at $page"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# groff itself, all warnings on; -k runs the UTF-8 source through preconv.
LC_ALL=C.UTF-8 groff -k -ww -man -Tutf8 "$page" >"$tmp/groff.out" 2>"$tmp/groff.err" \
  || fail "groff failed: $(cat "$tmp/groff.err")"
[[ ! -s $tmp/groff.err ]] || fail "groff warns: $(cat "$tmp/groff.err")"

# man as a user runs it, at 80 columns, with its own warning check.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" \
  >"$tmp/man.out" 2>"$tmp/man.err" || fail "man -l failed: $(cat "$tmp/man.err")"
[[ ! -s $tmp/man.err ]] || fail "man -l warns: $(cat "$tmp/man.err")"
[[ -s $tmp/man.out ]] || fail "man -l rendered nothing"

# mandoc's lint, warnings and worse (such as a date it cannot read); its
# style notes (source lines of more than 80 bytes, which Cyrillic text soon
# makes) are left to taste.
LC_ALL=C.UTF-8 mandoc -T lint -W warning "$page" >"$tmp/mandoc.out" 2>&1 \
  || fail "mandoc -T lint: $(cat "$tmp/mandoc.out")"
[[ ! -s $tmp/mandoc.out ]] || fail "mandoc -T lint warns: $(cat "$tmp/mandoc.out")"

# lexgrog reads the NAME line that whatis and apropos show.
whatis_line=$(lexgrog "$page") || fail "lexgrog cannot parse the NAME section"
[[ $whatis_line == *'"qorvan - '* ]] || fail "unexpected NAME line: $whatis_line"

# No rendered line is wider than the terminal (preformatted blocks are not wrapped).
wide=$(LC_ALL=C.UTF-8 grep -E '^.{81}' "$tmp/man.out" || true)
[[ -z $wide ]] || fail "lines wider than 80 columns:"$'\n'"$wide"

for section in NAME SYNOPSIS DESCRIPTION COMMANDS FILES 'EXPORT FILE' ENVIRONMENT 'EXIT STATUS' NOTES 'SEE ALSO'; do
  grep -qx "$section" "$tmp/man.out" || fail "section $section is missing"
done
grep -q 'iconv(1)' "$tmp/man.out" || fail "SEE ALSO does not name iconv(1)"
grep -q "qorvan $version" "$tmp/man.out" || fail "the page does not carry version $version"
grep -q '@[A-Z_]*@' "$page" && fail "unconfigured placeholder left in $page"
echo "manual page OK"
