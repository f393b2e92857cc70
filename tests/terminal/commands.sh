#!/usr/bin/env bash
# Every command in a real terminal, typed as a user types, Cyrillic answers
# and Cyrillic yes and no keys included: add two records, list them sorted,
# set a mark, view a record with its marks, export it to a file with a
# Cyrillic name, delete one, list again. Checks the screens and the files.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

DAT=$WORK/qorvan.dat

# The register's bytes from OFFSET, COUNT of them, as hex pairs.
dat_hex() { od -An -tx1 -v -j "$1" -N "$2" "$DAT" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# Types one answer and Enter.
answer() {
  type_text "$1"
  send_keys Enter
}

# Waits for the menu's pause and checks the rows from FIRST up to it.
expect_rows_to_pause() {
  local first=$1 row
  shift
  wait_for_text "Press any key to continue"
  wait_for_quiet_screen
  row=$first
  for line in "$@" "Press any key to continue"; do
    [[ $(screen_row "$row") == "$line" ]] || fail "row $row is \"$(screen_row "$row")\", not \"$line\""
    ((++row))
  done
}

next_command() {
  send_keys Space
  wait_for_text "0. Закончить работу"
  wait_for_quiet_screen
}

form() {
  wait_for_text "Вводите данные"
  local a
  for a in "$@"; do answer "$a"; done
  wait_for_text "Продолжить ввод [y/n] ?"
}

start_qorvan
wait_for_text "0. Закончить работу"

# Add two records; н answers yes, т no.
send_keys 2
form "Иванов" "Иван" "Петрович" "1980" "Москва" "7" "ЭК-11" "1998"
[[ $(screen_row 1) == "Вводите данные" && $(screen_row 2) == "Фамилия:         Иванов" &&
   $(screen_row 10) == "" && $(screen_row 11) == "Продолжить ввод [y/n] ?" ]] || fail "the first form"
type_text "н"
form "Абрамова" "Анна" "Ильинична" "1981" "Тула" "3" "ЭК-12" "1999"
type_text "т"
expect_rows_to_pause 9 "Год поступления: 1999" ""
[[ $(stat -c %s "$DAT") == 228 ]] || fail "the register is $(stat -c %s "$DAT") bytes after two records"
ivanov="00 01 00 06 88 a2 a0 ad ae a2 00 00 00 00 00 00 00 00 00 00 00 00 00 00 04 88 a2 a0 ad 00 00 00 \
00 00 00 08 8f a5 e2 e0 ae a2 a8 e7 00 00 00 00 00 00 00 bc 07 06 8c ae e1 aa a2 a0 00 00 00 00 00 00 \
00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 05 9d 8a 2d 31 31 00 00 00 00 00 ce 07"
[[ $(dat_hex 0 94) == "$ivanov" ]] || fail "record 1 is not the typed record: $(dat_hex 0 94)"
[[ $(dat_hex 94 20) == "$(printf '00 %.0s' {1..19})00" ]] || fail "record 1 has marks"
[[ $(dat_hex 114 3) == "00 02 00" ]] || fail "record 2 is not live with number 2: $(dat_hex 114 3)"
next_command

list_sorted_by_surname
head="  N  │           ФИО           │ Группа │ Специальность │ Год поступления"
sep="─────┼─────────────────────────┼────────┼───────────────┼────────────────"
abramova="2    │ Абрамова А.И.           │ ЭК-12  │ 3             │ 1999"
ivanov_row="1    │ Иванов И.П.             │ ЭК-11  │ 7             │ 1998"
expect_rows_to_pause 1 "$head" "$sep" "$abramova" "$ivanov_row" ""
next_command

# A mark for record 1: subject 1, mark 5; then subject 0 ends the dialogue.
send_keys 5
wait_for_text "Номер записи:"
answer 1
wait_for_text "Введите номер дисциплины:"
[[ $(screen_row 2) == "Иванов И.П. ЭК-11" && $(screen_row 4) == "1. Высшая математика" ]] ||
  fail "the marks dialogue's heading or subject list"
answer 1
wait_for_text "Высшая математика:"
answer 5
wait_for_quiet_screen
answer 0
expect_rows_to_pause 15 "Введите номер дисциплины: 0" "" ""
[[ $(dat_hex 94 20) == "$(printf '00 %.0s' {1..18})05 01" ]] || fail "slot 10 does not hold subject 1 mark 5"
next_command

# View record 1 and its marks.
send_keys 4
wait_for_text "Номер записи:"
answer 1
wait_for_text "Показать успеваемость [y/n] ?"
card=("Запись номер:    1" "Фамилия:         Иванов" "Имя:             Иван" "Отчество:        Петрович"
      "Год рождения:    1980" "Адрес:           Москва" "Специальность:   7" "Группа:          ЭК-11"
      "Год поступления: 1998")
for i in "${!card[@]}"; do
  [[ $(screen_row $((i + 1))) == "${card[i]}" ]] || fail "card row $((i + 1)) is \"$(screen_row $((i + 1)))\""
done
[[ $(screen_row 11) == "Показать успеваемость [y/n] ?" ]] || fail "the question is not on row 11"
type_text "Н"
expect_rows_to_pause 1 "Иванов И.П. ЭК-11" "Оценки по предметам" "" "Высшая математика: 5" ""
next_command

# Export record 1 to a file with a Cyrillic name, twice: the second block follows the first.
name="Отчёт о студенте.txt"
for _ in 1 2; do
  send_keys 6
  wait_for_text "Номер записи:"
  answer 1
  wait_for_text "Имя файла:"
  answer "$name"
  expect_rows_to_pause 13 "----- Вывод в файл -----" "Номер записи: 1" "Имя файла: $name" \
    "Данные записаны в файл $name" ""
  next_command
done
[[ -f $WORK/$name ]] || fail "no file \"$name\": $(ls "$WORK")"
block() { printf '%s\r\n' "${card[@]}" "" "Оценки по предметам" "" "Высшая математика: 5" "-------------------"; }
[[ $(od -An -tx1 -v "$WORK/$name") == "$({ block; block; } | iconv -f UTF-8 -t CP866 | od -An -tx1 -v)" ]] ||
  fail "the export file is not two blocks in code page 866"

# Delete record 2: one byte changes.
before=$(dat_hex 0 228)
send_keys 3
wait_for_text "Номер записи:"
answer 2
expect_rows_to_pause 13 "----- Удаление записей -----" "Номер записи: 2" "Запись удалена" ""
after=$(dat_hex 0 228)
[[ ${after:0:342} == "${before:0:342}" && ${after:342:2} == 01 && ${after:344} == "${before:344}" ]] ||
  fail "the deletion changed more than record 2's Deleted byte"
next_command

# The listing again, unsorted: record 2 is gone.
send_keys 1
wait_for_text "Сортировать данные [y/n] ?"
send_keys n
expect_rows_to_pause 1 "$head" "$sep" "$ivanov_row" ""
next_command

send_keys 0
[[ $(wait_exit) == 0 ]] || fail "exit code"
expect_normal_terminal
echo "commands in a terminal OK"
