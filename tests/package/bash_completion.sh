#!/usr/bin/env bash
# The bash completion that the build writes: bash registers it for qorvan,
# and it offers every command and every option that the help lists (from a
# prefix of each), the values of --encoding, no option of another command,
# and leaves file names to bash.
# Usage: bash_completion.sh <qorvan> <completion script>
set -euo pipefail
program=$1
script=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -s $script ]] || fail "$script is missing or empty"

registered=$(bash -c 'source "$1" && complete -p qorvan' bash "$script") || fail "bash does not load $script"
[[ $registered == 'complete -o default -F _qorvan qorvan' ]] || fail "registered as: $registered"

# What completion offers for the words after "qorvan", the last one being
# typed: one word a line.
offers() {
  bash -c 'source "$1"; shift; COMP_WORDS=(qorvan "$@"); COMP_CWORD=$#; _qorvan; printf "%s\n" "${COMPREPLY[@]}"' \
    bash "$script" "$@"
}
offered() {
  local want=$1
  shift
  grep -qxF -- "$want" <<<"$(offers "$@")" || fail "qorvan $* <Tab> does not offer $want: $(offers "$@" | tr '\n' ' ')"
}

# The options of a help text: the words of the option lines, "-f,--file FILE".
help_options() {
  sed -n 's/^ *\(-[^ ]*\).*/\1/p' | tr ',' '\n'
}
top_help=$("$program" --help)
mapfile -t commands < <(sed -n 's/^qorvan \([a-z-]*\) .*/\1/p' <<<"$top_help")
((${#commands[@]} >= 4)) || fail "the help lists only: ${commands[*]}"
checked=0
for command in "${commands[@]}"; do
  offered "$command" "${command%?}"
  for option in $("$program" "$command" --help | help_options); do
    offered "$option" "$command" "${option%?}"
    checked=$((checked + 1))
  done
done
for option in $(sed -n '/^Параметры:/,/^$/p' <<<"$top_help" | help_options); do
  offered "$option" "${option%?}"
  checked=$((checked + 1))
done

offered cp866 export --encoding c
offered utf-8 import --separator ';' --encoding ''
# A value of -f that looks like a command is no command.
offered export -f check ex
[[ -z $(offers check --ex) ]] || fail "check is offered export's --excel: $(offers check --ex)"
[[ -z $(offers import -f '') ]] || fail "the register's name is completed from words: $(offers import -f '')"
[[ -z $(offers import '') ]] || fail "import's table is completed from words: $(offers import '')"
echo "bash completion OK: ${#commands[@]} commands, $checked options"
