#!/usr/bin/env bash
# The Windows build in a terminal under Wine, and beside it the Linux build
# on the same keys: add two records with Cyrillic names, list them sorted,
# set a mark, view the card with its marks, export it to a file with a
# Cyrillic name, type special keys into a field (which type nothing), leave
# with Esc; then Ctrl+C, and a companion command's message. Every screen on the way, the cursor, the exit code, the last
# screen, the register and the export file must be the same for both.
#   wine_session.sh path/to/qorvan.exe [path/to/linux/qorvan]
# Without the Linux build only the Windows run is checked on its own.
source "$(dirname "${BASH_SOURCE[0]}")/../terminal/tmux_harness.bash" "$1"
WINDOWS=$QORVAN
LINUX=${2:+$(realpath "$2")}
EXPORT="Отчёт о студенте.txt"

snapshot() {
  wait_for_quiet_screen
  { echo "--- $1, cursor $(cursor)"; screen_text; } >>"$OUT/screens"
}
answer() {
  type_text "$1"
  send_keys Enter
}
form() {
  wait_for_text "Вводите данные"
  local a
  for a in "$@"; do answer "$a"; done
  wait_for_text "Продолжить ввод [y/n] ?"
}
to_menu() {
  send_keys Space
  wait_for_text "0. Закончить работу"
}

# The scenario on the build in $QORVAN; what it shows and leaves goes to $OUT.
scenario() {
  start_qorvan
  wait_for_text "0. Закончить работу"
  snapshot "main menu"
  send_keys 2
  form "Иванов" "Иван" "Петрович" "1980" "Москва" "7" "ЭК-11" "1998"
  type_text "н"
  form "Абрамова" "Анна" "Ильинична" "1981" "Тула" "3" "ЭК-12" "1999"
  type_text "т"
  wait_for_text "Press any key to continue"
  snapshot "two records added"
  to_menu
  list_sorted_by_surname
  wait_for_text "Press any key to continue"
  snapshot "listing sorted by surname"
  to_menu
  send_keys 5
  wait_for_text "Номер записи:"
  answer 1
  wait_for_text "Введите номер дисциплины:"
  answer 1
  wait_for_text "Высшая математика:"
  answer 5
  wait_for_quiet_screen
  answer 0
  wait_for_text "Press any key to continue"
  to_menu
  send_keys 4
  wait_for_text "Номер записи:"
  # Special keys in a field type nothing: the arrows, F1, Delete, and Home
  # and End as tmux sends them (Wine's console maps only these forms).
  send_keys Up Left F1 DC
  tmx send-keys -t "$SESSION" -H 1b 5b 48
  tmx send-keys -t "$SESSION" -H 1b 5b 46
  type_text "1"
  snapshot "special keys typed into a field"
  send_keys Enter
  wait_for_text "Показать успеваемость [y/n] ?"
  type_text "Н"
  wait_for_text "Press any key to continue"
  snapshot "card with marks"
  to_menu
  send_keys 6
  wait_for_text "Номер записи:"
  answer 1
  wait_for_text "Имя файла:"
  answer "$EXPORT"
  wait_for_text "Press any key to continue"
  snapshot "export"
  to_menu
  send_keys Escape
  echo "exit code $(wait_exit), cursor shown: $(tmx display -p -t "$SESSION" '#{cursor_flag}')" >>"$OUT/screens"
  snapshot "after the exit"
  cp "$WORK/qorvan.dat" "$OUT/qorvan.dat"
  cp "$WORK/$EXPORT" "$OUT/export.txt" || fail "no export file \"$EXPORT\": $(ls "$WORK")"
  end_session
  rm -rf "${WORK:?}"/*
}

OUT=$CTL/windows
mkdir -p "$OUT"
QORVAN=$WINDOWS scenario
grep -qx "exit code 0, cursor shown: 1" "$OUT/screens" ||
  fail "Esc did not end the Windows build with exit code 0 and the cursor shown: $(grep '^exit' "$OUT/screens")"
[[ $(stat -c %s "$OUT/qorvan.dat") == 228 ]] || fail "the Windows build's register is not two records"

# Ctrl+C, a control event on Windows, ends the program the clean way, as
# SIGINT ends the Linux build (tests/terminal/leaving.sh).
QORVAN=$WINDOWS start_qorvan
wait_for_text "0. Закончить работу"
send_keys C-c
[[ $(wait_exit) == 0 && $(screen_row 1) == "Good bye" && $(cursor) == 1,2 ]] || fail "Ctrl+C did not end the program cleanly"
end_session

# A companion command's messages on the console are the characters they
# stand for, not their UTF-8 bytes one by one.
tmx new-session -d -s "$SESSION" -x 80 -y 25 "cd '$WORK' && wine '$WINDOWS' check; echo \"exit \$?\"; exec sleep 100"
wait_for_text "exit 2"
[[ $(screen_row 1) == "qorvan: нет файла базы «qorvan.dat»" ]] ||
  fail "the message of check on the console"
end_session

if [[ -n $LINUX ]]; then
  OUT=$CTL/linux
  mkdir -p "$OUT"
  QORVAN=$LINUX scenario
  diff "$CTL/linux/screens" "$CTL/windows/screens" >&2 || fail "the screens differ (Linux <, Windows >)"
  cmp "$CTL/linux/qorvan.dat" "$CTL/windows/qorvan.dat" || fail "the registers differ"
  cmp "$CTL/linux/export.txt" "$CTL/windows/export.txt" || fail "the export files differ"
  echo "the Windows build under Wine: the same screens, register and export file as the Linux build"
else
  echo "the Windows build under Wine: the session ran (no Linux build given to compare with)"
fi
