#!/usr/bin/env bash
# The screen pictures of the README are what the program shows: it runs the
# program in an 80x25 terminal, enters the guide's example records, and
# compares the menu, the first listing page and the sort screen with the
# README's blocks marked <!-- screen: NAME -->. With --print it prints the screens instead.
# Usage: readme_screens.sh <qorvan binary> <README.md> [--print]
readme=$(realpath "$2")
mode=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/../terminal/tmux_harness.bash" "$1"

# Surname, first name, patronymic, birth, address, speciality, group, entry.
records=(
  "Иванов|Иван|Петрович|1980|Москва|7|ЭК-11|1998"
  "Петрова|Анна|Сергеевна|1981|Тверь|7|ЭК-11|1998"
  "Сидоров|Павел|Андреевич|1979|Калуга|12|МН-21|1997"
  "Кузнецова|Мария|Олеговна|1982|Москва|12|МН-21|1999"
  "Смирнов|Олег|Викторович|1980|Рязань|7|ЭК-12|1998"
)

# The screen with the blanks ending its rows and the blank rows below the
# last written one removed.
trimmed_screen() { screen_text | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

start_qorvan 80 25
wait_for_text "0. Закончить работу"
wait_for_quiet_screen
menu=$(trimmed_screen)

send_keys 2
for ((i = 0; i < ${#records[@]}; ++i)); do
  IFS='|' read -ra fields <<<"${records[i]}"
  wait_for_text "Вводите данные"
  for value in "${fields[@]}"; do
    type_text "$value"
    send_keys Enter
  done
  wait_for_text "Продолжить ввод [y/n] ?"
  if ((i + 1 < ${#records[@]})); then send_keys y; else send_keys n; fi
done
wait_for_text "Press any key to continue"
send_keys Space
wait_for_text "0. Закончить работу"
send_keys 1
wait_for_text "Сортировать данные [y/n] ?"
send_keys n
wait_for_text "Press any key to continue"
wait_for_quiet_screen
listing=$(trimmed_screen)
send_keys Space
wait_for_text "0. Закончить работу"
send_keys 1
wait_for_text "Сортировать данные [y/n] ?"
send_keys y
wait_for_text "7.Enter"
wait_for_quiet_screen
sort=$(trimmed_screen)
send_keys 2
wait_for_text "Сортировать по возрастанию [y/n] ?"
send_keys y
wait_for_text "Делать выборку по ключевому полю [y/n] ?"
send_keys n
wait_for_text "Press any key to continue"
send_keys Space Escape
[[ $(wait_exit) == 0 ]] || fail "the program did not end with status 0"

if [[ $mode == --print ]]; then
  printf '%s\n\n%s\n\n%s\n' "$menu" "$listing" "$sort"
  exit 0
fi

# The block after the marker, between its ```text fence and the closing one.
readme_block() {
  awk -v marker="<!-- screen: $1 -->" '
    $0 == marker { found = 1; next }
    found == 1 && /^```text$/ { found = 2; next }
    found == 2 && /^```$/ { exit }
    found == 2 { print }' "$readme"
}
# The banner names the version, which may move on without the picture.
same_but_version() { sed -E 's/^qorvan [0-9][0-9.]* /qorvan VERSION /'; }
for name in menu listing sort; do
  want=$(readme_block "$name" | same_but_version)
  [[ -n $want ]] || fail "README.md has no \"$name\" screen"
  got=$(same_but_version <<<"${!name}")
  [[ $got == "$want" ]] || fail "README.md's \"$name\" screen differs from the program's:"$'\n'"$(diff <(echo "$want") <(echo "$got"))"
done
echo "README screens OK"
