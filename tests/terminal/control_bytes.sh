#!/usr/bin/env bash
# A register written elsewhere whose texts hold every control byte (0 to 31
# and 127), escape sequences among them, is listed and viewed: the terminal
# shows each byte as its visible glyph, and none of the file's sequences
# reaches it (no clearing, no colour, no title, no reset, no bell).
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

DAT=$WORK/qorvan.dat

# A text field: its capacity, then its bytes as printf escapes.
field() {
  local cap=$1 bytes=$2 len
  len=$(printf "$bytes" | wc -c)
  printf "\\x$(printf %02x "$len")$bytes"
  head -c $((cap - len)) /dev/zero
}
{
  printf '\x00\x01\x00'                                   # live, number 1
  field 20 '\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14'
  field 10 '\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e'
  field 15 '\x1f\x7f\x00\x1b]0;pwned\x07'                 # sets the title, rings the bell
  printf '\x00\x00'
  field 25 '\x1b[2J\x1b[H\x1b[31mRED'                     # clears the screen, turns red
  printf '\x00\x00'
  field 10 '\x1bc\x0e\x1b(0'                              # resets the terminal, line drawing
  printf '\x00\x00'
  head -c 20 /dev/zero
} >"$DAT"
[[ $(stat -c %s "$DAT") == 114 ]] || fail "the test register is $(stat -c %s "$DAT") bytes"

sec="☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶"
name="§▬↨↑↓→←∟↔▲"
patronymic="▼⌂␀←]0;pwned•"
address="←[2J←[H←[31mRED"
group="←c♫←(0"

start_qorvan
wait_for_text "0. Закончить работу"
title=$(tmx display -p -t "$SESSION" '#{pane_title}')
record_output

# The listing: the surname cut to the name column's 24 characters.
send_keys 1
wait_for_text "Сортировать данные [y/n] ?"
send_keys n
wait_for_text "Press any key to continue"
wait_for_quiet_screen
row="1    │ $sec §.▼│ $group │ 0             │ 0"
[[ $(screen_row 3) == "$row" ]] || fail "the table row is \"$(screen_row 3)\", not \"$row\""
[[ $(screen_row 1) == "  N  │"* ]] || fail "the table head is gone"
send_keys Space
wait_for_text "0. Закончить работу"

# The card, then the heading.
send_keys 4
wait_for_text "Номер записи:"
type_text 1
send_keys Enter
wait_for_text "Показать успеваемость [y/n] ?"
wait_for_quiet_screen
expected=("Запись номер:    1" "Фамилия:         $sec" "Имя:             $name" "Отчество:        $patronymic"
          "Год рождения:    0" "Адрес:           $address" "Специальность:   0" "Группа:          $group"
          "Год поступления: 0")
for i in "${!expected[@]}"; do
  [[ $(screen_row $((i + 1))) == "${expected[i]}" ]] ||
    fail "card row $((i + 1)) is \"$(screen_row $((i + 1)))\", not \"${expected[i]}\""
done
send_keys y
wait_for_text "Оценки по предметам"
wait_for_quiet_screen
[[ $(screen_row 1) == "$sec §.▼. $group" ]] || fail "the heading is \"$(screen_row 1)\""
send_keys Space
wait_for_text "0. Закончить работу"
send_keys 0
[[ $(wait_exit) == 0 ]] || fail "exit code"

# What went to the terminal holds the glyphs, not the file's bytes.
out=$CTL/output
for seq in $'\e]0;pwned' $'\e[2J\e[H\e[31m' $'\e[31mRED' $'\ec\x0e' $'\e(0' $'\x07'; do
  LC_ALL=C grep -qaF -- "$seq" "$out" && fail "the terminal got the file's bytes $(printf %q "$seq")"
done
LC_ALL=C grep -qaF -- "$sec" "$out" || fail "the recorded output lacks the glyphs, so it proves nothing"
[[ $(tmx display -p -t "$SESSION" '#{pane_title}') == "$title" ]] || fail "the pane's title changed"
expect_normal_terminal
echo "control bytes in a terminal OK"
