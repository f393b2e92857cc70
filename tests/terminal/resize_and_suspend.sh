#!/usr/bin/env bash
# A terminal of another size shows the top left of the screen, or with too
# few rows the rows down to the cursor's; resizing redraws. Ctrl+Z suspends
# the program with the terminal restored, and fg paints the screen again and
# brings back the program's modes; so does a resume after any other stop.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

start_qorvan
wait_for_text "0. Закончить работу"
wait_for_quiet_screen
banner=$(screen_row 1)
full=$(screen_text)

# 10 rows: the menu's rows 3 to 12, the cursor on the last of them.
resize_terminal 40 10
wait_until '[[ $(screen_row 1) == "--- Основное меню ---" ]]' 5 || fail "10 rows do not end at the cursor's row"
[[ $(screen_row 9) == "0. Закончить работу" && -z $(screen_row 10) ]] || fail "rows 11 and 12 are not at the bottom"
[[ $(cursor) == 1,10 ]] || fail "the cursor is at $(cursor) in 10 rows, not 1,10"

# 20 columns: the left of every row.
resize_terminal 20 25
wait_until '[[ $(screen_row 1) == "${banner:0:20}" ]]' 5 || fail "20 columns do not show the banner's start"
[[ $(screen_row 3) == "--- Основное меню --" ]] || fail "20 columns: row 3 is \"$(screen_row 3)\""

resize_terminal 100 30
wait_until '[[ $(screen_text) == "$full" ]]' 5 || fail "back at full size the screen differs"
[[ $(cursor) == 1,12 ]] || fail "the cursor is at $(cursor) after the resize, not 1,12"

# Stopped by SIGSTOP, which cannot be caught, and something else writes on
# the terminal meanwhile: the resume paints the screen again.
pid=$(qorvan_pid)
kill -STOP "$pid"
wait_until '[[ $(awk "{print \$3}" /proc/$pid/stat) == T ]]' 5 || fail "SIGSTOP did not stop the program"
printf '\033[2J\033[Hscribbled' >"$(tmx display -p -t "$SESSION" '#{pane_tty}')"
wait_for_text scribbled
kill -CONT "$pid"
wait_until '[[ $(screen_text) == "$full" ]]' 5 || fail "SIGCONT did not paint the menu again"
end_session

# Suspend and resume need a shell with job control.
start_shell
type_text "'$QORVAN'"
send_keys Enter
wait_for_text "0. Закончить работу"
wait_for_quiet_screen
menu=$(screen_text)
send_keys C-z
wait_until '! alternate_screen_on' 5 || fail "Ctrl+Z left the pane on the alternate screen"
wait_for_text "Stopped"
type_text "stty -a | tr -s ' ;' '\n' | grep -x -e icanon -e echo | sort | tr '\n' ' '; echo"
send_keys Enter
wait_for_text "echo icanon"
type_text "clear; fg"
send_keys Enter
wait_until '[[ $(screen_text) == "$menu" ]]' 5 || fail "fg did not paint the menu again"
[[ $(cursor) == 1,12 ]] || fail "the cursor is at $(cursor) after fg, not 1,12"
modes=$(stty -F "$(tmx display -p -t "$SESSION" '#{pane_tty}')" -a)
tr -s ' ;\n' '\n' <<<"$modes" | grep -qx -- -echo || fail "echo is on after fg: $modes"
tr -s ' ;\n' '\n' <<<"$modes" | grep -qx -- -ixon || fail "flow control is on after fg: $modes"
send_keys Escape
wait_for_text "Good bye"
wait_for_text '$'
[[ $(screen_row 1) == "Good bye" ]] || fail "row 1 is not \"Good bye\" after the exit"
[[ $(screen_row 2) == '$' ]] || fail "the shell's prompt is not on row 2"
echo "resize and suspend OK"
