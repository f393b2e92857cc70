#!/usr/bin/env bash
# Peak memory (the maximum resident set of /usr/bin/time -v) of import on
# hostile table files and of export on a full register and on a large file
# that is no register. A benchmark, not a test: it prints the figures.
#   bash bench/memory_peaks.sh build/src/qorvan
set -uo pipefail
QORVAN=$(realpath "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing (Debian package time)"; exit 1; }

# Prints the peak of one run, its exit code and its size of input.
peak() {  # WHAT INPUT COMMAND...
  local what=$1 input=$2
  shift 2
  /usr/bin/time -v "$@" >/dev/null 2>"$WORK/time.log"
  local code=$?
  local kb
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$WORK/time.log")
  printf '%-44s %9s KB peak  exit %-3s %s\n' "$what" "$kb" "$code" "$(du -h --apparent-size "$input" | cut -f1)"
}

: >empty.dat
header=$("$QORVAN" export -f empty.dat | head -1 | tr -d '\r')
python3 - "$header" <<'PY'
import os, sys
header = sys.argv[1] + "\r\n"
with open("one_cell.csv", "w", encoding="utf-8", newline="") as f:
    f.write(header)
    f.write("x\n" * 10_000_000)
marks = "Фамилия," + ",".join(sys.argv[1].split(",")[9:]) + "\r\n"
with open("bad_marks.csv", "w", encoding="utf-8", newline="") as f:
    f.write(marks)
    row = "Иванов" + ",99" * 10 + "\r\n"
    f.write(row * 1_000_000)  # ten bad marks a row
with open("not_utf8.csv", "wb") as f:
    f.write(header.encode())
    f.write(os.urandom(20_000_000))
with open("commas.csv", "w", encoding="utf-8", newline="") as f:
    f.write(header)
    f.write("," * 20_000_000 + "\r\n")
rows = "".join(f",Фамилия{i},Имя,Отчество,2000,ул. Длинная,3,ЭК-1,2020,5,4,3,,,,,,,\r\n"
               for i in range(300_000))
with open("utf16.csv", "wb") as f:
    f.write(("\ufeff" + header + rows).encode("utf-16-le"))
# 60 MB in Windows-1251, its code page told by its letters: 60,000 students,
# then rows of separators alone up to the size, which import passes over.
with open("cp1251.csv", "wb") as f:
    body = (header + rows[: rows.index(",Фамилия60000,")]).encode("cp1251")
    blank = ("," * 18 + "\r\n").encode()
    f.write(body + blank * ((60 * 2**20 - len(body)) // len(blank)))
PY

peak "import: 10 million one-cell rows" one_cell.csv "$QORVAN" import -f a.dat --new one_cell.csv
peak "import: 10 million bad marks" bad_marks.csv "$QORVAN" import -f a.dat --new bad_marks.csv
peak "import: invalid UTF-8" not_utf8.csv "$QORVAN" import -f a.dat --new --encoding utf-8 not_utf8.csv
peak "import: one row of 20 million commas" commas.csv "$QORVAN" import -f a.dat --new commas.csv
peak "import: 300,000 rows in UTF-16" utf16.csv "$QORVAN" import -f a.dat --new utf16.csv
peak "import: 60 MB in Windows-1251, guessed" cp1251.csv "$QORVAN" import -f b.dat --new cp1251.csv

bash "$HERE/../tests/exchange/make_register.sh" "$QORVAN" 65535
peak "export: 65,535 records to a file" qorvan.dat "$QORVAN" export table.csv
peak "export: 65,535 records to standard output" qorvan.dat "$QORVAN" export
peak "export: 65,535 records, --sort" qorvan.dat "$QORVAN" export --sort surname
truncate -s 1G sparse.dat
peak "export: a 1 GB sparse file to standard output" sparse.dat "$QORVAN" export -f sparse.dat
