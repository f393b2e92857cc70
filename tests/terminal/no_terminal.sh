#!/usr/bin/env bash
# Without a terminal on standard input or output the program says so in one
# line on standard error and ends with status 1, touching no file.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

check() {
  local what=$1 code=$2
  [[ $code == 1 ]] || fail "$what: exit code $code, not 1"
  [[ $(wc -l <"$CTL/err") == 1 ]] || fail "$what: standard error is not one line: $(cat "$CTL/err")"
  [[ $(cat "$CTL/err") == "qorvan: стандартный ввод и стандартный вывод должны быть терминалом" ]] \
    || fail "$what: the message is not the one that names the terminal: $(cat "$CTL/err")"
  [[ -z $(ls -A "$WORK") ]] || fail "$what: files appeared: $(ls -A "$WORK")"
  [[ ! -s $CTL/out ]] || fail "$what: it wrote to standard output"
}

# Standard input from /dev/null, standard output a file.
code=0
(cd "$WORK" && exec "$QORVAN" </dev/null >"$CTL/out" 2>"$CTL/err") || code=$?
check "input from /dev/null" "$code"

# Standard input a terminal, standard output a file.
rm -f "$CTL/out" "$CTL/err"
tmx new-session -d -s "$SESSION" -x 80 -y 25 \
  "cd '$WORK' && '$QORVAN' >'$CTL/out' 2>'$CTL/err'; echo \$? >'$CTL/code'; exec sleep 100000"
wait_until '[[ -s $CTL/code ]]' 5 || fail "the program did not end"
check "output to a file" "$(cat "$CTL/code")"
echo "no terminal OK"
