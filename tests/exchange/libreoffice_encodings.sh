#!/usr/bin/env bash
# A register exported for a spreadsheet, made a sheet by a real LibreOffice
# (headless) and saved by it as CSV in each encoding and separator that an
# office gets from a spreadsheet: UTF-8 with ';', Windows-1251 with ';',
# UTF-16 ("Unicode text") with tabs and code page 866 with ','. Each file
# imports without --encoding or --separator, into a register that exports
# as the first one did. The program's own exports in code page 866 and
# Windows-1251 import without options too.
set -uo pipefail
QORVAN=$1
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

source "$HERE/libreoffice.bash"

{
  echo "Фамилия,Имя,Отчество,Год рождения,Адрес,Специальность,Группа,Год поступления,Информатика,Культура речи"
  echo "Иванов,Иван,Петрович,1980,\"Москва, ул. Мира 3\",7,ЭК-11,1998,4,"
  echo "Ёлкина,Анна,Сергеевна,1981,Тверь,7,ЭК-11,1998,5,0"
  echo "Щукин,Юрий,Эдуардович,1979,\"д. \"\"Ясное\"\"\",12,ЭК-12,1997,,15"
} >rows.csv
"$QORVAN" import --new rows.csv >/dev/null 2>err || fail "import: $(cat err)"
"$QORVAN" export --excel first.csv || fail "export --excel"

soffice_run --infilter="CSV:59,34,76,1" --convert-to ods first.csv
[[ -s first.ods ]] || fail "no sheet: $(cat soffice.log)"

# The filter's options: separator, quote, character set (76 UTF-8,
# 34 Windows-1251, 65535 UTF-16 with its mark, 30 code page 866).
check_saved() {  # NAME OPTIONS NOTE
  soffice_run --convert-to "csv:Text - txt - csv (StarCalc):$2" --outdir "$1" first.ods
  [[ -s $1/first.csv ]] || fail "$1: LibreOffice wrote nothing: $(cat soffice.log)"
  "$QORVAN" import --new -f "$1.dat" "$1/first.csv" >out 2>err || fail "$1: import: $(cat err)"
  # The one other note is that the numbers are not taken.
  [[ $(grep -v 'столбец «Номер» не учитывается' err) == "$3" ]] ||
    fail "$1: import says '$(cat err)', not '$3'"
  "$QORVAN" export -f "$1.dat" --excel "$1.csv" || fail "$1: export"
  cmp -s first.csv "$1.csv" || fail "$1: the table came back otherwise:
$(diff <(tr -d '\r' <first.csv) <(tr -d '\r' <"$1.csv"))"
}
check_saved utf8 59,34,76 ""
check_saved cp1251 59,34,34 \
  "qorvan: файл «cp1251/first.csv» прочитан в кодировке Windows-1251 (другую задаёт --encoding)"
check_saved utf16 9,34,65535 ""
check_saved cp866 44,34,30 \
  "qorvan: файл «cp866/first.csv» прочитан в кодировке CP866 (другую задаёт --encoding)"
[[ $(head -c 2 utf16/first.csv | od -An -tx1) == " ff fe" ]] || fail "UTF-16 without its mark"

for encoding in cp866 cp1251; do
  "$QORVAN" export --encoding $encoding "own-$encoding.csv" || fail "export --encoding $encoding"
  "$QORVAN" import --new -f "own-$encoding.dat" "own-$encoding.csv" >/dev/null 2>err ||
    fail "import of export --encoding $encoding: $(cat err)"
  cmp -s qorvan.dat "own-$encoding.dat" || fail "export --encoding $encoding came back otherwise"
done
# A teacher's sheet of group ЭК-11 with marks changed, saved by LibreOffice in
# each encoding: its marks go into the register, and the register exports
# with them.
"$QORVAN" report sheet --group эк-11 --csv --excel sheet.csv || fail "report sheet --csv"
# Иванов gets 3 in Высшая математика (column 5) and 5 for his 4 in Информатика (column 6).
awk -F';' 'BEGIN { OFS = ";" } $2 == "Иванов" { $5 = 3; $6 = 5 } { print }' sheet.csv >marked.csv
soffice_run --infilter="CSV:59,34,76,1" --convert-to ods marked.csv
[[ -s marked.ods ]] || fail "no sheet of marks: $(cat soffice.log)"
for saved in "utf8 44,34,76" "cp1251 59,34,34" "utf16 9,34,65535"; do
  set -- $saved
  soffice_run --convert-to "csv:Text - txt - csv (StarCalc):$2" --outdir "marks-$1" marked.ods
  cp qorvan.dat "marks-$1.dat"
  "$QORVAN" marks --dry-run -f "marks-$1.dat" "marks-$1/marked.csv" >out 2>err ||
    fail "marks --dry-run of $1: $(cat err)"
  [[ $(head -1 out) == "Иванов И.П.: Высшая математика нет → 3, Информатика 4 → 5" ]] ||
    fail "marks --dry-run of $1 says: $(cat out)"
  cmp -s qorvan.dat "marks-$1.dat" || fail "marks --dry-run of $1 wrote"
  "$QORVAN" marks -f "marks-$1.dat" "marks-$1/marked.csv" >out 2>err || fail "marks of $1: $(cat err)"
  [[ $(tail -1 out) == "оценки изменены у записей: 1" ]] || fail "marks of $1 says: $(cat out)"
  row=$("$QORVAN" export -f "marks-$1.dat" | grep '^1,Иванов,' | tr -d '\r')
  [[ $row == "1,Иванов,Иван,Петрович,1980,\"Москва, ул. Мира 3\",7,ЭК-11,1998,3,5,,,,,,,," ]] ||
    fail "after marks of $1 the record is $row"
done
echo "LibreOffice's CSV in UTF-8, Windows-1251, UTF-16 and code page 866 imported as saved;"
echo "a sheet of marks saved by it in UTF-8, Windows-1251 and UTF-16 stored its marks"
