#!/usr/bin/env bash
# Exports of a full register cut short by Ctrl-C, a hangup or a termination
# request leave no temporary file behind, and the table is the old one or a
# whole new one; an export afterwards works.
set -uo pipefail
QORVAN=$1
HERE=$(cd "$(dirname "$0")" && pwd)
TRIES=${2:-30}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

bash "$HERE/make_register.sh" "$QORVAN" 65535 || fail "no register of 65535 records"
"$QORVAN" export whole.csv || fail "a whole export"
echo old >table.csv

cut=0
signals=(INT HUP TERM)
for ((i = 0; i < TRIES; i++)); do
  "$QORVAN" export table.csv 2>/dev/null &
  pid=$!
  sleep "0.0$((RANDOM % 30))"
  kill -"${signals[i % 3]}" "$pid" 2>/dev/null
  wait "$pid"
  code=$?
  ((code > 128)) && cut=$((cut + 1))
  if ! cmp -s table.csv whole.csv && [[ $(cat table.csv) != old ]]; then
    fail "try $i (exit $code): the table is neither the old one nor a whole export"
  fi
done
left=$(find . -maxdepth 1 -name '.qorvan-*' | wc -l)
echo "interrupted exports: $TRIES signals, $cut exports cut short, $left temporary files left"
((left == 0)) || fail "temporary files left: $(ls -A)"
"$QORVAN" export table.csv || fail "an export after the interrupted ones"
cmp -s table.csv whole.csv || fail "the last export is not whole"
exit 0
