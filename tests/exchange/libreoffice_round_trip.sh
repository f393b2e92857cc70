#!/usr/bin/env bash
# A register whose texts begin with every character that makes a spreadsheet
# cell a formula, exported for a spreadsheet, opened and saved again by a
# real LibreOffice (headless), imported and exported once more: the same
# file. With --raw the same trip turns cells into formulas, which shows that
# LibreOffice does evaluate what it is given.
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

# Opened as ';'-separated UTF-8 with '"' quotes, saved the same way.
CSV_OPTIONS='59,34,76,1'
through_libreoffice() {  # IN OUTDIR
  mkdir -p "$2"
  soffice_run --infilter="CSV:$CSV_OPTIONS" --convert-to "csv:Text - txt - csv (StarCalc):$CSV_OPTIONS" \
    --outdir "$2" "$1"
  [[ -s $2/$(basename "$1") ]] || fail "soffice wrote nothing: $(cat "$WORK/soffice.log")"
}

: >qorvan.dat
header=$("$QORVAN" export | head -1 | tr -d '\r')
# Taken as they stand (--raw), so that the register holds the texts themselves.
{
  echo "$header"
  echo ',=1+1,+7,-A1,2000,"=HYPERLINK(""http://x"")",3,@A1,2020,5,,,,,,,,,'
  echo ",'=A1,'плюс,''два,2001,○◙♪→,4,-1,2021,,4,,,,,,,,"
  echo ",@SUM(1;2),-,+,1999,=A1+B1,5,'x,2019,,,3,,,,,,,"
} >rows.csv
"$QORVAN" import --raw rows.csv >/dev/null 2>"$WORK/err" || fail "import: $(cat "$WORK/err")"

"$QORVAN" export --excel first.csv || fail "export --excel"
grep -q "'=1+1" first.csv || fail "no apostrophe before =1+1: $(cat first.csv)"
through_libreoffice first.csv saved
: >again.dat
"$QORVAN" import -f again.dat saved/first.csv >/dev/null 2>"$WORK/err" ||
  fail "import of LibreOffice's file: $(cat "$WORK/err")"
"$QORVAN" export -f again.dat --excel second.csv || fail "second export"
cmp -s first.csv second.csv || fail "the trip through LibreOffice changed the table:
$(diff <(tr -d '\r' <first.csv) <(tr -d '\r' <second.csv))"
cmp -s qorvan.dat again.dat || fail "the registers differ"

# The same without the apostrophes: LibreOffice makes formulas of them.
"$QORVAN" export --excel --raw raw.csv || fail "export --raw"
through_libreoffice raw.csv rawsaved
grep -q '=1+1' rawsaved/raw.csv && fail "LibreOffice kept =1+1 as text: the test shows nothing"
echo "LibreOffice round trip: $(($(wc -l <first.csv) - 1)) rows the same; without the apostrophes =1+1 came back as $(sed -n 2p rawsaved/raw.csv | cut -d';' -f2)"
exit 0
