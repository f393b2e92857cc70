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
grep -q '^qorvan export \[ПАРАМЕТРЫ\] \[ФАЙЛ\]$' <<<"$out" ||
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

# A record image of NUMBER with the Deleted byte DELETED, every other byte 0.
record() {
  printf "\\x$(printf %02x "$2")\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"
  head -c 111 /dev/zero
}
{ record 1 0; record 2 1; record 3 0; } >"$WORK/reg.dat"

run check
[[ $code == 2 && -z $out && $err == "qorvan: нет файла базы «qorvan.dat»" ]] ||
  fail "check without a register: $code '$out' '$err'"

run check -f reg.dat
[[ $code == 0 && $out == "записей: 3, живых: 2, удалённых: 1, ошибок: 0" && -z $err ]] ||
  fail "check: $code '$out' '$err'"

run undelete -f reg.dat 2
[[ $code == 0 && $out == "2    │   . .                   │        │ 0             │ 0   " && -z $err ]] ||
  fail "undelete: $code '$out' '$err'"
[[ $(od -An -tx1 -j 114 -N 1 "$WORK/reg.dat") == " 00" ]] || fail "undelete left the Deleted byte set"

run undelete 2 --file reg.dat
[[ $code == 1 && -z $out && $err == "qorvan: номер 2 уже носит живая запись (позиция 1); ничего не изменено" ]] ||
  fail "undelete of a live record: $code '$out' '$err'"

printf xx >>"$WORK/reg.dat"
run check --file reg.dat
[[ $code == 1 && -z $err ]] || fail "check of a damaged register: $code '$err'"
[[ $out == $'позиция 3: неполная запись в конце файла, 2 байта\nзаписей: 3, живых: 3, удалённых: 0, ошибок: 1' ]] ||
  fail "check of a damaged register: '$out'"
# Out through a pipe to a spreadsheet and back into a new register; a
# student without a surname is no row to import.
for n in 1 2 3; do
  run edit -f reg.dat $n --surname "Студент$n"
  [[ $code == 0 ]] || fail "edit $n: $code '$out' '$err'"
done
run export -f reg.dat --excel
[[ $code == 0 && -z $err ]] || fail "export: $code '$err'"
[[ $(head -1 <<<"$out") == $'\xEF\xBB\xBFНомер;Фамилия;Имя;'* ]] || fail "export: '$(head -1 <<<"$out")'"
printf '%s\n' "$out" >"$WORK/list.csv"
run import --dry-run -f new.dat list.csv
[[ $code == 1 && $err == "qorvan: нет файла базы «new.dat» в каталоге «$WORK»; чтобы начать там новую базу, повторите с --new; ничего не добавлено" ]] ||
  fail "import into a missing register: $code '$out' '$err'"
run import --dry-run --new -f new.dat list.csv
[[ $code == 0 && ! -e $WORK/new.dat ]] || fail "import --dry-run: $code '$out' '$err'"
run import --new -f new.dat list.csv
[[ $code == 0 ]] || fail "import: $code '$out' '$err'"
run check -f new.dat
[[ $code == 0 && $out == "записей: 3, живых: 3, удалённых: 0, ошибок: 0" ]] || fail "import gave: '$out'"

# The paperwork through a pipe: a list exits 1 when nothing matches, as grep
# does; a report is one HTML page on standard output; a report or list into
# the register itself is refused.
run list -f new.dat --surname студент2
[[ $code == 0 && $(tail -1 <<<"$out") == "найдено: 1" ]] || fail "list: $code '$out' '$err'"
run list -f new.dat --group нет
[[ $code == 1 && $out == "найдено: 0" && -z $err ]] || fail "list of nothing: $code '$out' '$err'"
run report -f new.dat groups
[[ $code == 0 && $out == '<!DOCTYPE html>'* && $out == *'</html>' && -z $err ]] || fail "report: $code '$err'"
setsid "$QORVAN" report -f new.dat summary </dev/null >>"$WORK/new.dat" 2>"$WORK/err"
[[ $? == 1 ]] || fail "a report into the register was not refused"
run check -f new.dat
[[ $code == 0 ]] || fail "a report into the register changed it: '$out'"

echo "pipe session OK"
