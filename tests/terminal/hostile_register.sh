#!/usr/bin/env bash
# Registers that are no plain small file: a huge sparse one keeps a lookup
# and the listing's load busy for minutes, yet Ctrl+C, SIGTERM and SIGHUP end
# the program the usual way within a fraction of a second; a pipe or a
# device is refused at once and nothing waits on it.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

DAT=$WORK/qorvan.dat

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# 100 GB of zeros without a block on the disk: every record bears number 0,
# so the lookup of number 1 reads to the end.
truncate -s 100G "$DAT"
for sig in INT TERM HUP; do
  start_qorvan
  wait_for_text "0. Закончить работу"
  send_keys 4
  wait_for_text "Номер записи:"
  type_text 1
  send_keys Enter
  pid=$(qorvan_pid)
  ticks=$(cpu_ticks "$pid")
  sleep 0.5
  (($(cpu_ticks "$pid") > ticks)) || fail "SIG$sig: the lookup is not scanning"
  running "$pid" || fail "SIG$sig: the lookup ended before the signal"
  start=$(now_ms)
  if [[ $sig == INT ]]; then send_keys C-c; else kill "-$sig" "$pid"; fi
  wait_until "! running $pid" 2 || fail "SIG$sig in the middle of a scan: the program runs on"
  took=$(($(now_ms) - start))
  ((took < 1000)) || fail "SIG$sig in the middle of a scan: the program took ${took} ms to end"
  expect_good_bye "SIG$sig in the middle of a scan"
  echo "SIG$sig in the scan of a 100 GB register: ended after ${took} ms"
  end_session
done
[[ $(stat -c %s "$DAT") == $((100 << 30)) ]] || fail "the huge register changed its size"

# A pipe, a terminal and the null device as the register: each one-record
# command says at once that there is no such record, the listing that there
# is no data, and adding is an input-output error before its form.
for target in fifo /dev/tty /dev/null /dev/zero; do
  rm -f "$DAT"
  if [[ $target == fifo ]]; then mkfifo "$DAT"; else ln -s "$target" "$DAT"; fi
  start_qorvan
  wait_for_text "0. Закончить работу"
  send_keys 3
  wait_for_text "Номер записи:"
  type_text 1
  send_keys Enter
  wait_for_text "Запись не найдена" 2
  send_keys Space
  wait_for_text "0. Закончить работу"
  send_keys 1
  wait_for_text "Ошибка: нет данных" 2
  send_keys Space
  wait_for_text "0. Закончить работу"
  send_keys 2
  wait_for_text "Ошибка ввода-вывода" 2
  send_keys Space
  wait_for_text "0. Закончить работу"
  send_keys 0
  expect_good_bye "$target as the register"
  if [[ $target == fifo ]]; then [[ -p $DAT ]]; else [[ $(readlink "$DAT") == "$target" ]]; fi ||
    fail "$target as the register was replaced"
  end_session
done
echo "hostile registers OK"
