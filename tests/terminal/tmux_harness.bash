# Shared helpers for the tests that drive the built program in a real
# terminal: tmux, detached, 80x25, UTF-8 locale, a fresh empty directory.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.bash" "$1"   # $1: the qorvan binary
#   start_qorvan                 # the program in its own pane, cwd "$WORK"
#   wait_for_text "Основное меню"
#   send_keys F1 Escape          # tmux key names, sent one by one
#   type_text "ж"                # literal UTF-8 text
#   [[ $(screen_row 3) == "--- Основное меню ---" ]] || fail "menu title"
#   code=$(wait_exit)            # the program's exit status
#
# Everything lives under one temporary folder and one tmux server of its own,
# both removed when the test script ends.

set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

QORVAN=$(realpath "${1:?usage: $0 path/to/qorvan}")
[[ -x $QORVAN ]] || { echo "FAIL: $QORVAN is not an executable" >&2; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }

HARNESS_ROOT=$(mktemp -d)
WORK=$HARNESS_ROOT/work  # the program's current directory, empty at the start
CTL=$HARNESS_ROOT/ctl    # the harness's own files, out of the program's sight
mkdir "$WORK" "$CTL"
TMUX_SOCKET=qorvan-test-$$
SESSION=qorvan
unset TMUX

tmx() { tmux -L "$TMUX_SOCKET" -f "$CTL/tmux.conf" "$@"; }

harness_cleanup() {
  stop_program
  tmx kill-server >/dev/null 2>&1 || true
  rm -rf "$HARNESS_ROOT"
}

# Ends a program still running in the pane with SIGTERM, its normal way out,
# before the pane goes (see the note in start_qorvan).
stop_program() {
  local p
  p=$(pane_child_pid 2>/dev/null) || return 0
  # Under Wine the process is Wine's loader with the program's name on its command line.
  [[ -n $p && ($(readlink "/proc/$p/exe" 2>/dev/null) == "$QORVAN" ||
    $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null) == "$QORVAN"*) ]] || return 0
  kill -TERM "$p" 2>/dev/null || return 0
  wait_until "! running $p" 5 || true
}
trap harness_cleanup EXIT

cat >"$CTL/tmux.conf" <<'EOF'
set -g status off
set -g default-terminal tmux-256color
set -g history-limit 0
EOF
infocmp tmux-256color >/dev/null 2>&1 || echo 'set -g default-terminal screen' >>"$CTL/tmux.conf"

# The whole screen as text, then the pane's state, on standard error.
fail() {
  {
    echo "FAIL: $*"
    echo "--- screen:"
    tmx capture-pane -p -t "$SESSION" 2>/dev/null || echo "(no pane)"
    echo "--- cursor $(cursor 2>/dev/null || echo '?'), exit code $(cat "$CTL/exit_code" 2>/dev/null || echo 'none yet')"
  } >&2
  exit 1
}

# How the pane starts the program: a Windows build (.exe) under Wine, whose
# own messages go to a file, since Wine redraws only the cells that differ
# from its copy of the screen and a stray line would stay in the pane.
qorvan_command() {
  if [[ $QORVAN == *.exe ]]; then
    printf 'wine "%s" 2>>"%s"' "$QORVAN" "$CTL/wine.log"
  else
    printf '"%s"' "$QORVAN"
  fi
}

# Starts the program in a pane of COLS x ROWS (80x25). The pane's command
# runs it, records its exit status and the terminal's modes afterwards, then
# keeps the pane open so that what the program left on it can be read.
# With QORVAN_IGNORE_HUP=1 the program starts with SIGHUP ignored (as nohup).
start_qorvan() {
  local cols=${1:-80} rows=${2:-25}
  # The program runs in the foreground (a background job could not read the
  # terminal); the inner shell records its own pid, which exec hands on.
  cat >"$CTL/run.sh" <<EOF
cd '$WORK' || exit 1
# Ctrl+C and a closing terminal signal the whole group: this shell outlives
# them (and so records the exit status), while the program gets each signal
# as it comes. Were this shell to die first, the kernel would also send the
# exiting program a SIGCONT, which can hang the leak checker of a sanitizer
# build on its way out.
trap : INT QUIT HUP
[ "\${QORVAN_IGNORE_HUP:-0}" = 1 ] && trap '' HUP
sh -c 'echo \$\$ >"$CTL/pid"; exec $(qorvan_command)'
echo \$? >'$CTL/exit_code.tmp'
mv '$CTL/exit_code.tmp' '$CTL/exit_code'
stty -a >'$CTL/stty.tmp' 2>&1 || exit 0  # the terminal is gone
mv '$CTL/stty.tmp' '$CTL/stty'
exec sleep 100000
EOF
  tmx new-session -d -s "$SESSION" -x "$cols" -y "$rows" \
    "env QORVAN_IGNORE_HUP=${QORVAN_IGNORE_HUP:-0} sh '$CTL/run.sh'"
  note_server
  local size
  size=$(tmx display -p -t "$SESSION" '#{pane_width}x#{pane_height}')
  [[ $size == "${cols}x${rows}" ]] || fail "the pane is $size, not ${cols}x${rows}"
  wait_until '[[ -s $CTL/pid ]]' 5 || fail "the program did not start"
}

# An interactive shell in the pane, in "$WORK", with the prompt "$ ", for
# what needs job control; type the program's name into it.
start_shell() {
  local cols=${1:-80} rows=${2:-25}
  tmx new-session -d -s "$SESSION" -x "$cols" -y "$rows" -c "$WORK" \
    "env PS1='$ ' bash --norc --noprofile -i"
  note_server
  wait_for_text '$'
}

# Notes the server's process, which ends with the session.
note_server() { tmx display -p '#{pid}' >"$CTL/server_pid"; }

# Ends the pane and forgets what the last run left, for another scenario.
# The server is waited for: a new session started while it is still on its
# way out fails ("server exited unexpectedly").
end_session() {
  stop_program
  tmx kill-server >/dev/null 2>&1 || true
  if [[ -s $CTL/server_pid ]]; then
    wait_until "! running $(cat "$CTL/server_pid")" 5 || fail "the tmux server does not end"
  fi
  rm -f "$CTL/server_pid"
  rm -f "$CTL"/{pid,exit_code,exit_code.tmp,stty,stty.tmp,output}
}

resize_terminal() { tmx resize-window -t "$SESSION" -x "$1" -y "$2"; }
# Closes the terminal under the program. The server ends with its last pane
# and may be gone before it answers, which tmux reports as a failure.
close_terminal() { tmx kill-pane -t "$SESSION" 2>/dev/null || true; }

# True while the process runs (a zombie counts as ended).
running() { [[ -r /proc/$1/stat ]] && [[ $(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) != Z ]]; }
# The process that the shell of the pane started last.
pane_child_pid() {
  local shell f
  shell=$(tmx display -p -t "$SESSION" '#{pane_pid}' 2>/dev/null) || return 1
  for f in /proc/[0-9]*/stat; do
    awk -v p="$shell" '$4 == p {print $1}' "$f" 2>/dev/null
  done | sort -n | tail -1
}
# CPU time the process has used so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The program's process id.
qorvan_pid() { cat "$CTL/pid"; }

# Runs the condition (a bash expression) until it holds, at most SECONDS (5).
wait_until() {
  local cond=$1 limit=${2:-5} i
  for ((i = 0; i < limit * 50; ++i)); do
    eval "$cond" && return 0
    sleep 0.02
  done
  return 1
}

send_keys() {
  local key
  for key in "$@"; do
    tmx send-keys -t "$SESSION" "$key"
    # Keys sent together would arrive as one escape sequence (Alt+key).
    sleep 0.05
  done
}
type_text() { tmx send-keys -t "$SESSION" -l "$1"; }

screen_text() { tmx capture-pane -p -t "$SESSION"; }
# Row N (from 1), blanks at its end removed.
screen_row() { screen_text | sed -n "${1}p"; }
# The cursor as "column,row", counted from 1.
cursor() {
  local xy
  xy=$(tmx display -p -t "$SESSION" '#{cursor_x},#{cursor_y}')
  echo "$((${xy%,*} + 1)),$((${xy#*,} + 1))"
}
alternate_screen_on() { [[ $(tmx display -p -t "$SESSION" '#{alternate_on}') == 1 ]]; }

# From the main menu: the listing sorted by surname, ascending, without a
# selection (Cyrillic yes and no keys).
list_sorted_by_surname() {
  send_keys 1
  wait_for_text "Сортировать данные [y/n] ?"
  type_text "н"
  wait_for_text "По какому полю сортировать ?"
  send_keys 2
  wait_for_text "Сортировать по возрастанию [y/n] ?"
  send_keys Enter
  wait_for_text "Делать выборку по ключевому полю [y/n] ?"
  type_text "т"
}

wait_for_text() {
  local text=$1 limit=${2:-5}
  wait_until 'screen_text | grep -qF -- "$text"' "$limit" || fail "no \"$text\" on the screen after ${limit}s"
}

# Waits until the screen has not changed for a quarter of a second.
wait_for_quiet_screen() {
  local before after i
  before=$(screen_text)
  for ((i = 0; i < 100; ++i)); do
    sleep 0.25
    after=$(screen_text)
    [[ $after == "$before" ]] && return 0
    before=$after
  done
  fail "the screen never settled"
}

# Waits for the program to end (at most SECONDS, 5) and prints its exit status.
wait_exit() {
  local limit=${1:-5}
  wait_until '[[ -s $CTL/exit_code ]]' "$limit" || fail "the program did not end within ${limit}s"
  cat "$CTL/exit_code"
}

# The terminal's modes as stty -a printed them after the program ended.
modes_after_exit() {
  wait_until '[[ -s $CTL/stty ]]' 5 || fail "no terminal modes were recorded after the exit"
  cat "$CTL/stty"
}

# Fails unless the terminal was left as a shell wants it: the normal screen,
# line editing and echo on.
expect_normal_terminal() {
  alternate_screen_on && fail "the pane is still on the alternate screen"
  local modes flag
  modes=$(modes_after_exit)
  for flag in icanon echo isig icrnl opost onlcr; do
    # One word a line: "-echo" is echo off.
    tr -s ' ;\n' '\n' <<<"$modes" | grep -qx -- "$flag" || fail "terminal mode $flag is off after the exit: $modes"
  done
}

# Fails unless the program ended its normal way: status 0, "Good bye" on
# row 1, the terminal restored.
expect_good_bye() {
  local how=$1 code
  code=$(wait_exit)
  [[ $code == 0 ]] || fail "$how: exit code $code"
  [[ $(screen_row 1) == "Good bye" ]] || fail "$how: row 1 is not \"Good bye\""
  expect_normal_terminal
}

# Capture of everything the program writes to the terminal, for counting bytes.
record_output() { tmx pipe-pane -o -t "$SESSION" "cat >>'$CTL/output'"; }
output_bytes() { stat -c %s "$CTL/output" 2>/dev/null || echo 0; }
