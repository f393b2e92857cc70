#!/usr/bin/env bash
# The companion commands of the Windows build under Wine, from a script:
# the program without a console, version, help, usage errors, check, export (standard output and a file with
# a Cyrillic name), import into a new register, undelete, list, show, report,
# edit, regroup and the marks of a sheet saved in Windows-1251.
# Wine runs in a Russian locale: without a console, text (every message,
# and the output of the commands that write text) goes to a file in the
# OEM code page, 866, and data as UTF-8. With the Linux build given too,
# every command's standard output, standard error, exit code and the files
# it writes must be the same for both, byte for byte, once the Linux build's
# text is put in code page 866 (its quotes and dashes as ASCII).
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
  # One command: the kind of its standard output (text or data), then its
  # arguments after the program's name.
  cmd() {
    n=$((n + 1))
    echo "$1" >"$out/$n.kind"
    shift
    $run "$@" </dev/null >"$out/$n.out" 2>"$out/$n.err"
    echo $? >"$out/$n.code"
  }
  cmd text  # the full-screen program, with no console to work in
  cmd text --version
  cmd text --help
  cmd text nonsense
  cmd text check
  cmd text check -f "Студенты.dat"
  cmd data export -f "Студенты.dat"
  cmd data export -f "Студенты.dat" --deleted --encoding cp866
  cmd data export -f "Студенты.dat" --excel "Выгрузка.csv"
  cmd text import -f "Новая база.dat" --new "Выгрузка.csv"
  cmd text check -f "Новая база.dat"
  printf 'Фамилия,Год рождения\nИванов,не число\n' >"Плохой.csv"
  cmd text import -f "Новая база.dat" "Плохой.csv"
  cmd text undelete -f "Студенты.dat" 2
  cmd text undelete -f "Студенты.dat" 9
  cmd text list -f "Студенты.dat"
  cmd text show -f "Студенты.dat" 1
  cmd data show -f "Студенты.dat" 1 --encoding utf-8
  cmd data show -f "Студенты.dat" 1 --encoding cp866
  cmd data report -f "Студенты.dat" groups
  cmd text report -f "Студенты.dat" sheet --group эк-11 "Ведомость.html"
  cmd text edit -f "Студенты.dat" 1 --address "Тверь"
  cmd text regroup -f "Студенты.dat" эк-11 ЭК-21
  cmd data report -f "Студенты.dat" sheet --csv "Ведомость.csv"
  # The teacher's marks as a Russian Excel saves them: Windows-1251 and ';'.
  printf 'Номер;Фамилия;Информатика\r\n1;Иванов;5\r\n' | iconv -f UTF-8 -t CP1251 >"Оценки.csv"
  cmd text marks -f "Студенты.dat" "Оценки.csv"
  cp "Выгрузка.csv" "Новая база.dat" "Студенты.dat" "Ведомость.html" "Ведомость.csv" "$out/"
  cd "$ROOT" || exit 1
}

# The text files of a session's folder: every message, and the standard
# output of the commands that write text.
text_files() {
  local kind
  for kind in "$1"/*.kind; do
    [[ $(cat "$kind") == text ]] && echo "${kind%.kind}.out"
  done
  ls "$1"/*.err
}

source "$(dirname "${BASH_SOURCE[0]}")/russian_locale.bash" "$ROOT"
session "env WINEDEBUG=-all LOCPATH=$RUSSIAN_LOCPATH LC_ALL=ru_RU.UTF-8 wine $WINDOWS" "$ROOT/windows"
# The checks below read the Windows build's text as UTF-8.
cp -r "$ROOT/windows" "$ROOT/read"
for file in $(text_files "$ROOT/read"); do
  iconv -f CP866 -t UTF-8 "$file" >"$file.utf8" && mv "$file.utf8" "$file" || fail "$file is not code page 866"
done
w=$ROOT/read
[[ $(cat "$w/1.code") == 1 && $(cat "$w/1.err") == "qorvan: стандартный ввод и стандартный вывод должны быть терминалом" ]] ||
  fail "without a console: $(cat "$w/1.code") $(cat "$w/1.err")"
[[ $(cat "$w/2.code") == 0 && $(cat "$w/2.out") == "qorvan 1.0.0" ]] || fail "--version: $(cat "$w/2.code") $(cat "$w/2.out")"
[[ $(cat "$w/4.code") == 2 && $(cat "$w/4.err") == 'qorvan: неизвестная команда "nonsense"'* ]] ||
  fail "an unknown command: $(cat "$w/4.code") $(cat "$w/4.err")"
[[ $(cat "$w/5.code") == 2 && $(cat "$w/6.code") == 0 ]] || fail "check: exit codes $(cat "$w/5.code") $(cat "$w/6.code")"
grep -q "Иванов" "$w/7.out" || fail "the export on standard output lacks Иванов in UTF-8: $(cat "$w/7.out")"
grep -q "Иванов" "$w/15.out" || fail "the list lacks Иванов: $(cat "$w/15.out")"
[[ $(head -c 3 "$w/17.out") == $'\xef\xbb\xbf' && $(tail -c +4 "$w/17.out") == "$(cat "$w/16.out")" ]] ||
  fail "show --encoding utf-8 is not the card in UTF-8 with its byte order mark"
cmp -s "$ROOT/windows/16.out" "$w/18.out" || fail "show --encoding cp866 differs from the card in code page 866"
[[ $(cat "$w/10.code") == 0 && $(cat "$w/11.code") == 0 ]] || fail "import into a new register: $(cat "$w/10.err")"
[[ $(head -1 "$w/19.out") == '<!DOCTYPE html>' ]] && grep -q 'Иванов Иван Петрович' "$w/19.out" ||
  fail "the report on standard output is not the page in UTF-8: $(head -3 "$w/19.out")"
[[ $(cat "$w/20.code") == 0 ]] && grep -q 'Ведомость успеваемости группы ЭК-11' "$w/Ведомость.html" ||
  fail "the grade sheet in a file: $(cat "$w/20.code") $(cat "$w/20.err")"
[[ $(cat "$w/12.code") == 1 && -s $w/12.err ]] || fail "a bad table was not refused: $(cat "$w/12.code")"
grep -qx 'Адрес:           Москва -> Тверь' "$w/21.out" || fail "edit: $(cat "$w/21.out" "$w/21.err")"
[[ $(cat "$w/22.out") == 'в группу "ЭК-21" перешло записей: 2' ]] || fail "regroup: $(cat "$w/22.out" "$w/22.err")"
[[ $(cat "$w/23.code") == 0 ]] && grep -q '^1,Иванов,Иван,Петрович,5,' "$w/Ведомость.csv" ||
  fail "the sheet as a table: $(cat "$w/23.err")"
[[ $(head -1 "$w/24.out") == 'Иванов И.П.: Информатика нет -> 5' ]] || fail "marks: $(cat "$w/24.out" "$w/24.err")"

if [[ -n $LINUX ]]; then
  session "$LINUX" "$ROOT/linux"
  for file in $(text_files "$ROOT/linux"); do
    python3 -c '
import sys
text = open(sys.argv[1], encoding="utf-8").read()
for char, ascii in (("«", "\""), ("»", "\""), ("—", "-"), ("–", "-"), ("…", "..."), ("→", "->")):
    text = text.replace(char, ascii)
open(sys.argv[1], "wb").write(text.encode("cp866", "replace"))' "$file"
  done
  diff -r "$ROOT/linux" "$ROOT/windows" >&2 || fail "the companion commands differ (Linux <, Windows >)"
  echo "the companion commands under Wine: $(ls "$ROOT/windows" | wc -l) outputs and files as the Linux build's"
else
  echo "the companion commands under Wine: exit codes and outputs as expected"
fi
