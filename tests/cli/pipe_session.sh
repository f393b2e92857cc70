#!/usr/bin/env bash
# The built program's companion commands in a pipe, as a script or cron job
# runs them: standard input from /dev/null, no terminal, output through pipes.
set -uo pipefail
QORVAN=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs qorvan ARGS... detached from any terminal; sets out, err and code.
run() {
  setsid "$QORVAN" "$@" </dev/null 2>"$WORK/err" | cat >"$WORK/out"
  code=${PIPESTATUS[0]}
  out=$(cat "$WORK/out")
  err=$(cat "$WORK/err")
}

run --version
[[ $code == 0 && $out == "qorvan 1.0.0" && -z $err ]] || fail "--version: $code '$out' '$err'"

run --help
[[ $code == 0 && -z $err ]] || fail "--help: $code '$err'"
grep -q '^qorvan export \[OPTIONS\] \[OUTPUT\]$' <<<"$out" ||
  fail "--help lacks the export command: $out"

run nonsense
[[ $code == 2 && -z $out ]] || fail "unknown command: $code '$out'"
[[ $(head -1 <<<"$err") == "qorvan: неизвестная команда «nonsense»" ]] || fail "unknown command: '$err'"
grep -vq '^qorvan: ' <<<"$err" && fail "a message without the prefix: '$err'"

# A standard output that cannot take the text is a failure, said on standard error.
setsid "$QORVAN" --help </dev/null >/dev/full 2>"$WORK/err"
code=$?
[[ $code == 1 ]] || fail "--help to a full device: exit $code"
[[ $(cat "$WORK/err") == "qorvan: не удалось записать стандартный вывод" ]] || fail "full device: $(cat "$WORK/err")"

[[ -z $(ls -A "$WORK" | grep -v '^out$\|^err$') ]] || fail "files appeared: $(ls -A "$WORK")"
echo "pipe session OK"
