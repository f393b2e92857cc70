#!/usr/bin/env bash
# Two copies of the program on one register, each in its own terminal in one
# folder. Both add 50 records at the same time, form after form: afterwards
# the register holds all 100 with consecutive numbers, none lost or written
# over. Then one copy deletes a record while the other is in the marks
# dialogue of that very record: the record stays deleted, and the marks
# dialogue says that it is gone instead of writing it back.
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"

DAT=$WORK/qorvan.dat
SESSION=a  # what a failure shows
PER_COPY=50
ROUND=10  # forms typed ahead into each copy before waiting for both
BEFORE=3  # records in the register before the copies start

# Starts a copy in a session of its own (80x25), in "$WORK" like the other.
start_copy() {
  local name=$1 dir=$CTL/$1
  mkdir -p "$dir"
  cat >"$dir/run.sh" <<EOF
cd '$WORK' || exit 1
sh -c 'echo \$\$ >"$dir/pid"; exec $(qorvan_command)'
echo \$? >'$dir/exit_code.tmp'
mv '$dir/exit_code.tmp' '$dir/exit_code'
exec sleep 100000
EOF
  tmx new-session -d -s "$name" -x 80 -y 25 "sh '$dir/run.sh'"
  SESSION=$name wait_for_text "0. Закончить работу" 20
}

# With the session of the copy: on COPY (a or b) run the rest of the line.
on() {
  local SESSION=$1
  shift
  "$@"
}

# The answers of one form, each with its Enter, as one burst of keys.
form_keys() { printf '%s\r' "$1" "Иван" "Петрович" "1980" "Москва" "7" "$2" "1998"; }
surname() { echo "Копия$1-$2"; }  # the copy's letter, the form's number

# The register's records, one a line: number, deleted byte, surname (UTF-8).
records() {
  local line hex len i name
  od -An -v -tx1 -w114 "$DAT" | while read -r -a hex; do
    ((${#hex[@]} == 114)) || continue
    len=$((16#${hex[3]}))
    name=
    for ((i = 4; i < 4 + len; ++i)); do name+="\\x${hex[i]}"; done
    printf '%d %d %s\n' $((16#${hex[1]} + 256 * 16#${hex[2]})) $((16#${hex[0]})) \
      "$(printf "$name" | iconv -f CP866 -t UTF-8)"
  done
}

# In the marks dialogue of COPY: one subject's mark, until the dialogue
# shows itself again.
enter_mark() {
  on "$1" type_text "$2"$'\r'
  on "$1" wait_for_text "$4:" 20
  on "$1" type_text "$3"$'\r'
  on "$1" wait_until "! screen_text | grep -qF '$4:'" 20 || fail "copy $1 did not take the mark"
}
# The marks of record N as hex pairs.
marks_of() { od -An -v -tx1 -j $((($1 - 1) * 114 + 94)) -N 20 "$DAT" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
next_command() {
  on "$1" send_keys Space
  on "$1" wait_for_text "0. Закончить работу" 20
}

# A register of three records from an earlier session, added in one copy.
start_copy a
on a send_keys 2
for ((i = 1; i <= BEFORE; ++i)); do
  on a type_text "$(form_keys "Прежний-$i" "Г-0")"
  on a wait_for_text "Фамилия:         Прежний-$i" 20
  on a wait_for_text "Продолжить ввод [y/n] ?" 20
  ((i < BEFORE)) && on a type_text "н"
done
on a type_text "т"
on a wait_for_text "Press any key to continue" 20
on a send_keys Space
on a wait_for_text "0. Закончить работу" 20
[[ $(stat -c %s "$DAT") == $((BEFORE * 114)) ]] || fail "the first session left $(stat -c %s "$DAT") bytes"

# Both copies add, round after round; within a round both type ahead and
# append at the same time.
start_copy b
started=$SECONDS
on a send_keys 2
on b send_keys 2
for ((i = 1; i <= PER_COPY; ++i)); do
  for c in a b; do
    ((i > 1)) && on $c type_text "н"  # yes to the form before
    on $c type_text "$(form_keys "$(surname "$c" "$i")" "Г-$c")"
  done
  if ((i % ROUND == 0)); then
    for c in a b; do
      on $c wait_for_text "Фамилия:         $(surname "$c" "$i")" 60
      on $c wait_for_text "Продолжить ввод [y/n] ?" 60
    done
  fi
done
for c in a b; do
  on $c type_text "т"
  on $c wait_for_text "Press any key to continue" 60
done
took=$((SECONDS - started))

total=$((BEFORE + 2 * PER_COPY))
[[ $(stat -c %s "$DAT") == $((total * 114)) ]] ||
  fail "the register is $(stat -c %s "$DAT") bytes, not $((total * 114)) for $total records"
records >"$CTL/records"
numbers=$(awk '{print $1}' "$CTL/records" | tr '\n' ' ')
[[ $numbers == "$(seq -s ' ' 1 "$total") " ]] || fail "the numbers are not 1 to $total in file order: $numbers"
for c in a b; do
  for ((i = 1; i <= PER_COPY; ++i)); do
    n=$(grep -c " $(surname "$c" "$i")\$" "$CTL/records" || true)
    [[ $n == 1 ]] || fail "$(surname "$c" "$i") is in the register $n times"
  done
done
for ((i = 1; i <= BEFORE; ++i)); do
  [[ $(sed -n "${i}p" "$CTL/records") == "$i 0 Прежний-$i" ]] || fail "record $i of the earlier session changed"
done
# How often the copy changes from one new record to the next in file order.
turns=$(sed -n "$((BEFORE + 1)),\$p" "$CTL/records" | sed 's/.* Копия\(.\)-.*/\1/' | uniq | wc -l)
echo "two copies: $((2 * PER_COPY)) records added at the same time in ${took}s, numbers 1 to $total, none lost;" \
  "in file order the copies take turns $((turns - 1)) times"

# Copy b opens the marks of record 5 and enters one; meanwhile copy a
# deletes record 5; then b ends its dialogue.
next_command a
next_command b
on b send_keys 5
on b type_text $'5\r'
on b wait_for_text "Аттестация" 20
before5=$(records | sed -n 5p)
enter_mark b 1 4 "Высшая математика"
on a send_keys 3
on a type_text $'5\r'
on a wait_for_text "Запись удалена" 20
on b type_text $'0\r'
on b wait_for_text "Press any key to continue" 20
on b wait_for_text "Запись не найдена" 5
record5=$(od -An -v -tx1 -j $((4 * 114)) -N 114 "$DAT" | tr -s ' \n' ' ')
[[ ${record5:1:2} == 01 ]] || fail "record 5 is not deleted after the marks dialogue: $record5"
[[ $(records | sed -n 5p) == "5 1 ${before5#5 0 }" ]] || fail "record 5 changed: $(records | sed -n 5p)"
[[ $(marks_of 5) == "$(printf '00 %.0s' {1..19})00" ]] || fail "the marks of the deleted record were written: $(marks_of 5)"
echo "two copies: a record deleted during the other copy's marks dialogue stays deleted"

# Both copies in the marks dialogue of record 6, each with a subject of its
# own: a stores its mark first, then b; both marks stay.
next_command a
next_command b
for c in a b; do
  on $c send_keys 5
  on $c type_text $'6\r'
  on $c wait_for_text "Аттестация" 20
done
enter_mark b 1 4 "Высшая математика"
enter_mark a 2 5 "Информатика"
on a type_text $'0\r'
on a wait_for_text "Press any key to continue" 20
on b type_text $'0\r'
on b wait_for_text "Press any key to continue" 20
# Slot 10 took a's subject 2 first, slot 9 then b's subject 1.
[[ $(marks_of 6) == "$(printf '00 %.0s' {1..16})04 01 05 02" ]] || fail "record 6 lost a copy's mark: $(marks_of 6)"
echo "two copies: marks stored by both copies in one record's dialogue both stay"

for c in a b; do
  next_command $c
  on $c send_keys 0
  wait_until "[[ -s $CTL/$c/exit_code ]]" 20 || fail "copy $c did not end"
  [[ $(cat "$CTL/$c/exit_code") == 0 ]] || fail "copy $c ended with $(cat "$CTL/$c/exit_code")"
done
