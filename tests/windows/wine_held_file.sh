#!/usr/bin/env bash
# Export over a table that another program holds open, as Excel holds the
# file it shows (hold_file.exe: no sharing of writes or deletion): export
# refuses, says that the file is open in another program, and leaves the
# table and its folder as they were; once the file is let go, the same
# export replaces it.
#   wine_held_file.sh path/to/qorvan.exe path/to/hold_file.exe
set -uo pipefail
WINDOWS=$(realpath "${1:?usage: $0 path/to/qorvan.exe path/to/hold_file.exe}")
HOLD=$(realpath "${2:?usage: $0 path/to/qorvan.exe path/to/hold_file.exe}")
ROOT=$(mktemp -d)
holder=
trap '[[ -n $holder ]] && { touch "$ROOT/work/release"; wait "$holder"; }; rm -rf "$ROOT"' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEDEBUG=-all
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/russian_locale.bash" "$ROOT"
qorvan() { env LOCPATH="$RUSSIAN_LOCPATH" LC_ALL=ru_RU.UTF-8 wine "$WINDOWS" "$@" </dev/null; }

mkdir "$ROOT/work"
cd "$ROOT/work" || exit 1
printf 'Фамилия,Группа\nИванов,ЭК-11\n' >new.csv
qorvan import --new new.csv >/dev/null 2>&1 || fail "import of the fixture failed"
printf 'the old table\r\n' >table.csv
wine "$HOLD" table.csv ready release </dev/null >/dev/null 2>&1 &
holder=$!
for _ in $(seq 300); do
  [[ -e ready ]] && break
  sleep 0.1
done
[[ -e ready ]] || fail "hold_file.exe did not take the file"
before=$(ls -A)

qorvan export --excel table.csv >out.txt 2>err.txt
code=$?
message=$(iconv -f CP866 -t UTF-8 err.txt)
[[ $code == 1 && $message == *"файл открыт в другой программе, закройте его"* ]] ||
  fail "export over a held file: exit code $code, $message"
[[ $(cat table.csv) == $'the old table\r' ]] || fail "the held table changed: $(cat table.csv)"
[[ $(ls -A | grep -v '^\(out\|err\)\.txt$') == "$before" ]] || fail "files were left: $(ls -A)"

touch release
wait "$holder"
holder=
qorvan export --excel table.csv 2>err.txt || fail "export after the file was let go: $(iconv -f CP866 -t UTF-8 err.txt)"
grep -q "Иванов" table.csv || fail "the table was not replaced: $(cat table.csv)"
echo "export over a held file: refused with \"$message\", done once it was let go"
