#!/usr/bin/env bash
# The menu in a real terminal: its rows in Cyrillic, the cursor on row 12,
# keys outside the menu dropped without a sign (and without output), Esc
# ending with "Good bye", exit code 0 and the terminal as it was.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

menu=(
  ""
  "--- Основное меню ---"
  ""
  "1. Просмотреть базу"
  "2. Добавить запись"
  "3. Удалить запись"
  "4. Просмотреть запись"
  "5. Выставить оценки"
  "6. Вывести в файл"
  "0. Закончить работу"
)

start_qorvan
wait_for_text "0. Закончить работу"
wait_for_quiet_screen
[[ $(screen_row 1) == qorvan* ]] || fail "row 1 is not the banner"
for ((i = 0; i < ${#menu[@]}; ++i)); do
  [[ $(screen_row $((i + 2))) == "${menu[i]}" ]] || fail "row $((i + 2)) is not \"${menu[i]}\""
done
for ((r = 12; r <= 25; ++r)); do
  [[ -z $(screen_row $r) ]] || fail "row $r is not empty"
done
[[ $(cursor) == 1,12 ]] || fail "the cursor is at $(cursor), not 1,12"
alternate_screen_on || fail "the program does not use the alternate screen"

menu_screen=$(screen_text)
record_output
sleep 0.2
before=$(output_bytes)
type_text "ж"
send_keys F1 x Enter Space 7
sleep 0.3
[[ $(screen_text) == "$menu_screen" ]] || fail "a dropped key changed the screen"
[[ $(cursor) == 1,12 ]] || fail "a dropped key moved the cursor to $(cursor)"
sent=$(($(output_bytes) - before))
((sent <= 16)) || fail "dropped keys sent $sent bytes to the terminal"

send_keys Escape
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
(($(output_bytes) > before)) || fail "the output recorder saw nothing, so the count above proves nothing"
[[ $(screen_row 1) == "Good bye" ]] || fail "row 1 is not \"Good bye\""
[[ -z $(screen_text | sed 1d | tr -d ' \n') ]] || fail "more than \"Good bye\" is left on the screen"
[[ $(cursor) == 1,2 ]] || fail "the cursor is at $(cursor) after the exit, not 1,2"
expect_normal_terminal
echo "main menu in a terminal OK"
