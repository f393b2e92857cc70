#!/usr/bin/env bash
# Every way out restores the terminal: the termination signals end the
# program through its normal exit ("Good bye", status 0); a terminal that
# goes away ends it too, also with SIGHUP ignored. Waiting costs no CPU.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

expect_good_bye() {
  local how=$1 code
  code=$(wait_exit)
  [[ $code == 0 ]] || fail "$how: exit code $code"
  [[ $(screen_row 1) == "Good bye" ]] || fail "$how: row 1 is not \"Good bye\""
  [[ $(cursor) == 1,2 ]] || fail "$how: the cursor is at $(cursor), not 1,2"
  expect_normal_terminal
}

start_qorvan
wait_for_text "0. Закончить работу"
pid=$(qorvan_pid)
sleep 0.5
ticks=$(cpu_ticks "$pid")
sleep 1
idle=$(($(cpu_ticks "$pid") - ticks))
((idle <= 5)) || fail "waiting at the menu used $idle clock ticks of CPU in one second"
kill -TERM "$pid"
expect_good_bye SIGTERM
end_session

for sig in HUP INT QUIT; do
  start_qorvan
  wait_for_text "0. Закончить работу"
  kill -"$sig" "$(qorvan_pid)"
  expect_good_bye "SIG$sig"
  end_session
done

start_qorvan
wait_for_text "0. Закончить работу"
send_keys C-c
expect_good_bye "Ctrl+C"
end_session

# The terminal closes under the program.
start_qorvan
wait_for_text "0. Закончить работу"
pid=$(qorvan_pid)
close_terminal
wait_until "! running $pid" 5 || fail "the program runs on after its terminal was closed"
code=$(wait_exit)
[[ $code == 0 ]] || fail "with the terminal closed: exit code $code"
end_session

QORVAN_IGNORE_HUP=1 start_qorvan
wait_for_text "0. Закончить работу"
pid=$(qorvan_pid)
[[ $(awk '/^SigIgn/ {print $2}' "/proc/$pid/status") =~ [13579bdf]$ ]] \
  || fail "SIGHUP is not ignored in the program, so the case below proves nothing"
close_terminal
wait_until "! running $pid" 5 || fail "with SIGHUP ignored the program runs on after its terminal was closed"
code=$(wait_exit)
[[ $code == 0 ]] || fail "with SIGHUP ignored and the terminal closed: exit code $code"
echo "leaving OK"
