#!/usr/bin/env bash
# Makes qorvan.dat in the current folder with COUNT live records, through the
# program's own import: make_register.sh QORVAN COUNT
set -euo pipefail
QORVAN=$1
COUNT=$2
: >qorvan.dat
"$QORVAN" export >.rows.csv
python3 - .rows.csv "$COUNT" <<'PY'
import sys
with open(sys.argv[1], "a", encoding="utf-8", newline="") as f:
    for i in range(int(sys.argv[2])):
        f.write(f",Фамилия{i},Имя,Отчество,2000,ул. Длинная {i},3,ЭК-1,2020,5,4,3,,,,,,,\r\n")
PY
"$QORVAN" import --allow-duplicates .rows.csv >/dev/null 2>&1
rm -f .rows.csv
