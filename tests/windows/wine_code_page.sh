#!/usr/bin/env bash
# The companion commands in a console of code page 866, as a Russian
# Windows has it: Wine's cmd in a terminal (tmux) runs a batch file after
# chcp 866. On the console, "check | more" and "type" of a redirected check
# show Russian text; text redirected to a file (check, list, show, usage
# errors, the help, which /? asks for too) is code page 866, while the table of export --excel and
# show --encoding utf-8 are UTF-8 with the byte order mark. With the Linux
# build given too, each file holds the Linux build's output in that form.
#   wine_code_page.sh path/to/qorvan.exe [path/to/linux/qorvan]
set -uo pipefail
WINDOWS=$(realpath "${1:?usage: $0 path/to/qorvan.exe [path/to/linux/qorvan]}")
LINUX=${2:+$(realpath "$2")}
ROOT=$(mktemp -d)
SOCKET=qorvan-code-page-$$
tmx() { tmux -L "$SOCKET" "$@"; }
trap 'tmx kill-server 2>/dev/null; rm -rf "$ROOT"' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEDEBUG=-all
unset TMUX

fail() {
  echo "FAIL: $*" >&2
  echo "--- console:" >&2
  tmx capture-pane -p -t code 2>/dev/null >&2
  exit 1
}

work=$ROOT/work
mkdir "$work"
cd "$work" || exit 1
cp "$WINDOWS" qorvan.exe
printf 'Фамилия,Имя,Отчество,Группа,Год поступления\nИванов,Иван,Петрович,ЭК-11,2024\n' >new.csv
wine qorvan.exe import --new new.csv </dev/null >/dev/null 2>&1 || fail "import of the fixture failed"
printf '%s\r\n' 'chcp 866 >nul' 'qorvan.exe check | more' \
  'qorvan.exe check > check.txt 2> check-err.txt' 'type check.txt' \
  'qorvan.exe list > list.txt' 'qorvan.exe show 1 > card.txt' \
  'qorvan.exe show 1 --encoding utf-8 > card-utf8.txt' 'qorvan.exe export --excel > table.csv' \
  'qorvan.exe nonsense 2> usage.txt' 'qorvan.exe --help > help.txt' 'qorvan.exe /? > slash-help.txt' \
  'qorvan.exe export /excel 2> slash-option.txt' 'echo the end' >run.bat

tmx new-session -d -s code -x 100 -y 40 -c "$work" "wine cmd /c run.bat 2>>'$ROOT/wine.log'; sleep 100000"
for _ in $(seq 600); do
  grep -q '^the end$' <<<"$(tmx capture-pane -p -t code)" && break
  sleep 0.1
done
screen=$(tmx capture-pane -p -t code)
grep -q '^the end$' <<<"$screen" || fail "the batch file did not end"
summary="записей: 1, живых: 1, удалённых: 0, ошибок: 0"
[[ $(grep -cxF "$summary" <<<"$screen") == 2 ]] || fail "check | more and type check.txt do not show \"$summary\""

# The Russian of a text file: code page 866, which no UTF-8 reader takes.
russian() { iconv -f CP866 -t UTF-8 "$1"; }
for file in check.txt list.txt card.txt usage.txt help.txt; do
  [[ -s $file ]] || fail "$file is empty"
  ! iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$file is UTF-8, not code page 866: $(cat "$file")"
done
[[ $(russian check.txt) == "$summary" && ! -s check-err.txt ]] || fail "check.txt: $(russian check.txt)"
grep -q 'Иванов И\.П\.' <(russian list.txt) || fail "list.txt: $(russian list.txt)"
[[ $(russian usage.txt | head -1) == 'qorvan: неизвестная команда "nonsense"' ]] || fail "usage.txt: $(russian usage.txt)"
grep -q '^Использование:' <(russian help.txt) || fail "help.txt: $(russian help.txt)"
cmp -s help.txt slash-help.txt || fail "qorvan /? is not the help: $(russian slash-help.txt)"
[[ $(russian slash-option.txt | head -1) == 'qorvan: неизвестный параметр "/excel"' && ! -e /excel ]] ||
  fail "export /excel: $(russian slash-option.txt)"
bom=$'\xef\xbb\xbf'
for file in card-utf8.txt table.csv; do
  [[ $(head -c 3 "$file") == "$bom" ]] && iconv -f UTF-8 -t UTF-8 "$file" >/dev/null \
    || fail "$file is not UTF-8 with its byte order mark"
done
[[ $(tail -c +4 card-utf8.txt) == "$(russian card.txt)" ]] || fail "card-utf8.txt is not the card of card.txt"

if [[ -n $LINUX ]]; then
  # Text as the Linux build writes it, in code page 866; data as it is.
  in_cp866() { "$LINUX" "$@" | iconv -f UTF-8 -t CP866; }
  cmp -s check.txt <(in_cp866 check) || fail "check.txt is not the Linux build's check in code page 866"
  cmp -s list.txt <(in_cp866 list) || fail "list.txt is not the Linux build's list in code page 866"
  cmp -s card.txt <(in_cp866 show 1) || fail "card.txt is not the Linux build's card in code page 866"
  cmp -s card-utf8.txt <("$LINUX" show 1 --encoding utf-8) || fail "card-utf8.txt differs from the Linux build's"
  cmp -s table.csv <("$LINUX" export --excel) || fail "table.csv differs from the Linux build's"
fi
echo "--- the console after chcp 866:"
sed '/^$/d' <<<"$screen"
echo "the commands in a code page 866 console: text in code page 866, data in UTF-8${LINUX:+, as from the Linux build}"
