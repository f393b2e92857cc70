#!/usr/bin/env bash
# The companion commands of the Windows build under Wine, from a script:
# the program without a console, version, help, usage errors, check, export (standard output and a file with
# a Cyrillic name), import into a new register, undelete. With the Linux
# build given too, every command's standard output, standard error, exit
# code and the files it writes must be the same for both, byte for byte.
#   wine_commands.sh path/to/qorvan.exe [path/to/linux/qorvan]
set -uo pipefail
WINDOWS=$(realpath "${1:?usage: $0 path/to/qorvan.exe [path/to/linux/qorvan]}")
LINUX=${2:+$(realpath "$2")}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Record 1, Иванов Иван Петрович with the mark 5 in subject 1, as the program
# writes it; record 2 the same, deleted.
ivanov="00 01 00 06 88 a2 a0 ad ae a2 00 00 00 00 00 00 00 00 00 00 00 00 00 00 04 88 a2 a0 ad 00 00 00
00 00 00 08 8f a5 e2 e0 ae a2 a8 e7 00 00 00 00 00 00 00 bc 07 06 8c ae e1 aa a2 a0 00 00 00 00 00 00
00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 05 9d 8a 2d 31 31 00 00 00 00 00 ce 07
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 05 01"

# The bytes given as hex pairs.
bytes() {
  local pair
  for pair in "$@"; do printf "\\x$pair"; done
}

# Runs the commands in a fresh folder with the build RUN (a command line);
# each command's output, messages, exit code and the files left go to OUT.
session() {
  local run=$1 out=$2 n=0
  mkdir -p "$out" "$out.work"
  cd "$out.work" || exit 1
  { bytes $ivanov; bytes 01 02 ${ivanov:6}; } >"Студенты.dat"
  # One command: its arguments after the program's name.
  cmd() {
    n=$((n + 1))
    $run "$@" </dev/null >"$out/$n.out" 2>"$out/$n.err"
    echo $? >"$out/$n.code"
  }
  cmd  # the full-screen program, with no console to work in
  cmd --version
  cmd --help
  cmd nonsense
  cmd check
  cmd check -f "Студенты.dat"
  cmd export -f "Студенты.dat"
  cmd export -f "Студенты.dat" --deleted --encoding cp866
  cmd export -f "Студенты.dat" --excel "Выгрузка.csv"
  cmd import -f "Новая база.dat" "Выгрузка.csv"
  cmd check -f "Новая база.dat"
  printf 'Фамилия,Год рождения\nИванов,не число\n' >"Плохой.csv"
  cmd import -f "Новая база.dat" "Плохой.csv"
  cmd undelete -f "Студенты.dat" 2
  cmd undelete -f "Студенты.dat" 9
  cp "Выгрузка.csv" "Новая база.dat" "Студенты.dat" "$out/"
  cd "$ROOT" || exit 1
}

session "env WINEDEBUG=-all wine $WINDOWS" "$ROOT/windows"
w=$ROOT/windows
[[ $(cat "$w/1.code") == 1 && $(cat "$w/1.err") == "qorvan: standard input and standard output must be a terminal" ]] ||
  fail "without a console: $(cat "$w/1.code") $(cat "$w/1.err")"
[[ $(cat "$w/2.code") == 0 && $(cat "$w/2.out") == "qorvan 1.0.0" ]] || fail "--version: $(cat "$w/2.code") $(cat "$w/2.out")"
[[ $(cat "$w/4.code") == 2 && $(cat "$w/4.err") == "qorvan: неизвестная команда «nonsense»"* ]] ||
  fail "an unknown command: $(cat "$w/4.code") $(cat "$w/4.err")"
[[ $(cat "$w/5.code") == 2 && $(cat "$w/6.code") == 0 ]] || fail "check: exit codes $(cat "$w/5.code") $(cat "$w/6.code")"
grep -q "Иванов" "$w/7.out" || fail "the export on standard output lacks Иванов: $(cat "$w/7.out")"
[[ $(cat "$w/10.code") == 0 && $(cat "$w/11.code") == 0 ]] || fail "import into a new register: $(cat "$w/10.err")"
[[ $(cat "$w/12.code") == 1 && -s $w/12.err ]] || fail "a bad table was not refused: $(cat "$w/12.code")"

if [[ -n $LINUX ]]; then
  session "$LINUX" "$ROOT/linux"
  diff -r "$ROOT/linux" "$ROOT/windows" >&2 || fail "the companion commands differ (Linux <, Windows >)"
  echo "the companion commands under Wine: $(ls "$w" | wc -l) outputs and files as the Linux build's"
else
  echo "the companion commands under Wine: exit codes and outputs as expected"
fi
