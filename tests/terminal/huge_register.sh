#!/usr/bin/env bash
# A register far beyond the largest one (a sparse file of 100 GB) does not
# put the program beyond reach: Ctrl+C and SIGTERM in the middle of a lookup
# that scans it end the program the usual clean way at once.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

truncate -s 100G "$WORK/qorvan.dat"
for how in Ctrl+C SIGTERM; do
  start_qorvan
  wait_for_text "0. Закончить работу"
  send_keys 4
  wait_for_text "Номер записи:"
  type_text 1
  pid=$(qorvan_pid)
  ticks=$(cpu_ticks "$pid")
  send_keys Enter
  # No record bears the number 1: the lookup reads on through the zeros.
  wait_until '(($(cpu_ticks "$pid") - ticks >= 20))' 10 || fail "$how: the lookup is not scanning"
  running "$pid" || fail "$how: the lookup ended before the signal"
  if [[ $how == Ctrl+C ]]; then send_keys C-c; else kill -TERM "$pid"; fi
  code=$(wait_exit 2)
  [[ $code == 0 ]] || fail "$how in the lookup: exit code $code"
  [[ $(screen_row 1) == "Good bye" ]] || fail "$how in the lookup: row 1 is not \"Good bye\""
  expect_normal_terminal
  [[ $(stat -c %s "$WORK/qorvan.dat") == 107374182400 ]] || fail "$how: the register's size changed"
  end_session
done
echo "a huge register stays interruptible OK"
