#!/usr/bin/env bash
# Ending the program in the middle of a command, the register open or a form
# half typed: SIGTERM and SIGHUP end it through its normal exit with the
# terminal restored, killing the pane ends it too, and the register keeps
# every record as it was, plus only what was completely entered. Input that
# closes under the program (the terminal gone, SIGHUP ignored) ends it
# without spinning.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

DAT=$WORK/qorvan.dat

# Three records numbered 1 to 3 with the surnames A, B and C.
make_register() {
  local n
  : >"$DAT"
  for n in 1 2 3; do
    printf "\\x00\\x0$n\\x00\\x01$(printf '\\x%02x' $((64 + n)))" >>"$DAT"
    head -c $((114 - 5)) /dev/zero >>"$DAT"
  done
}
dat_hex() { od -An -tx1 -v "${1:-$DAT}" | tr -s ' \n' ' '; }

# Starts on a fresh register and enters the marks dialogue of record 2,
# where the register stays open, with one mark (subject 1, mark 5) entered.
start_in_marks_dialogue() {
  make_register
  start_qorvan
  wait_for_text "0. Закончить работу"
  send_keys 5
  wait_for_text "Номер записи:"
  type_text 2
  send_keys Enter
  wait_for_text "Введите номер дисциплины:"
  type_text 1
  send_keys Enter
  wait_for_text "Высшая математика:"
  type_text 5
  send_keys Enter
  # The screen is drawn anew without the mark prompt.
  wait_until '! screen_text | grep -qF "Высшая математика: "' 5 || fail "the mark was not taken"
  wait_for_text "Введите номер дисциплины:"
  type_text 4  # typed, not yet entered: no subject
}

# Record 2 with subject 1 in slot 10 at mark 5, the rest as made.
make_register
cp "$DAT" "$CTL/marked"
printf '\x05\x01' | dd of="$CTL/marked" bs=1 seek=$((114 + 112)) conv=notrunc status=none
marked=$(dat_hex "$CTL/marked")

start_in_marks_dialogue
kill -TERM "$(qorvan_pid)"
expect_good_bye "SIGTERM in the marks dialogue"
[[ $(dat_hex) == "$marked" ]] || fail "SIGTERM in the marks dialogue: the register is not the entered mark alone"
end_session

# SIGHUP in the entry form, two answers typed: no record is added.
make_register
before=$(dat_hex)
start_qorvan
wait_for_text "0. Закончить работу"
send_keys 2
wait_for_text "Фамилия:"
type_text "Петров"
send_keys Enter
type_text "Пётр"
send_keys Enter
wait_for_text "Отчество:"
kill -HUP "$(qorvan_pid)"
expect_good_bye "SIGHUP in the entry form"
[[ $(dat_hex) == "$before" ]] || fail "SIGHUP in the entry form changed the register"
end_session

# The pane killed in the marks dialogue.
start_in_marks_dialogue
pid=$(qorvan_pid)
close_terminal
wait_until "! running $pid" 5 || fail "the program runs on after its pane was killed"
[[ $(dat_hex) == "$marked" ]] || fail "killing the pane in the marks dialogue: the register is not the entered mark alone"
end_session

# The same with SIGHUP ignored: the input closes, and the program, which
# reads end of input, stops at once instead of reading on in a loop.
QORVAN_IGNORE_HUP=1 start_in_marks_dialogue
pid=$(qorvan_pid)
ticks=$(cpu_ticks "$pid")
last=$ticks
close_terminal
for ((i = 0; i < 250 && $(running "$pid" && echo 1 || echo 0); ++i)); do
  last=$(cpu_ticks "$pid" 2>/dev/null || echo "$last")
  sleep 0.02
done
running "$pid" && fail "with SIGHUP ignored the program runs on after its input closed"
(((last - ticks) <= 5)) || fail "after its input closed the program used $((last - ticks)) clock ticks of CPU"
[[ $(wait_exit) == 0 ]] || fail "with SIGHUP ignored and the input closed: exit code"
[[ $(dat_hex) == "$marked" ]] || fail "the input closing in the marks dialogue: the register is not the entered mark alone"
echo "signals in the middle of a command OK"
