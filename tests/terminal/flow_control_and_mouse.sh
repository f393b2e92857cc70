#!/usr/bin/env bash
# Ctrl+S does not freeze the display: flow control is off while the program
# runs and on again after it. Mouse reports in the oldest form (Esc [ M and
# three bytes), which a terminal sends when another program left mouse
# reporting on, type nothing.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

flag_on() { tr -s ' ;\n' '\n' <<<"$1" | grep -qx -- "$2"; }

start_qorvan
wait_for_text "0. Закончить работу"
tty=$(tmx display -p -t "$SESSION" '#{pane_tty}')
running_modes=$(stty -F "$tty" -a)
flag_on "$running_modes" -ixon || fail "flow control is on while the program runs: $running_modes"

send_keys C-s 4
wait_for_text "Номер записи:" 2
# A press and a release, the release beyond column 95 (bytes above 127).
tmx send-keys -t "$SESSION" -H 1b 5b 4d 20 21 21
tmx send-keys -t "$SESSION" -H 1b 5b 4d 23 ff c3
type_text 7
wait_for_quiet_screen
row=$(screen_text | grep -F "Номер записи:")
[[ $row == "Номер записи: 7" ]] || fail "the mouse reports typed into the field: \"$row\""
send_keys Enter
wait_for_text "Запись не найдена"
send_keys Space
wait_for_text "0. Закончить работу"
send_keys 0
[[ $(wait_exit) == 0 ]] || fail "exit code"
expect_normal_terminal
flag_on "$(modes_after_exit)" ixon || fail "flow control is not back on after the exit: $(modes_after_exit)"
echo "flow control and mouse reports OK"
