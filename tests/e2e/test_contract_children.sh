# Children run through COMMAND and SHELL that leave the terminal in a mess (raw, no echo, the alternate
# screen with their own text, the cursor hidden, mouse, paste and keypad modes on, a scrolling region,
# colours), that see the terminal resized, or that die of a signal: the wait after them is readable on
# the user's normal screen, the next child gets the user's own modes, the list comes back whole, and
# the terminal is the user's when velta ends.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/BETA.TXT"
# A fixed capacity keeps the footer's free space steady while other programs write to the disk.
E2E_DRIVES="C=$E2E_FILES,size=1073741824"

alt() { e2e_tmux display -p -t velta '#{alternate_on}'; }
cursor() { e2e_tmux display -p -t velta '#{cursor_flag}'; }

# The list is back, cell for cell as it was drawn at the start.
expect_whole() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
    [ "$(e2e_screen)" = "$(cat "$E2E_TMP/list.ref")" ] && [ "$(alt)" = 1 ] && return 0
    sleep 0.05
  done
  diff <(cat "$E2E_TMP/list.ref") <(e2e_screen) >&2 || true
  e2e_fail "$1: the list did not come back whole"
}

# The user's screen keeps the transcripts of earlier children: each command first prints a mark of
# its own, and its wait is the last line below that mark.
step=0
wait_after_mark() {
  local i screen
  for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
    screen=$(e2e_screen)
    grep -qx "step-$step" <<<"$screen" &&
      [ "$(grep -v '^[[:space:]]*$' <<<"$screen" | tail -n 1)" = "Press any key to continue..." ] && return 0
    sleep 0.05
  done
  e2e_fail "$1: no wait after the command"
}

# F7 with a command line (its mark printed first; the whole fits the 75 characters of the question);
# returns once the child runs.
command_start() {
  step=$((step + 1))
  e2e_send F7
  e2e_wait_for "Command to execute"
  e2e_type "echo step-$step; $1"
  e2e_send Enter
  local i
  for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
    e2e_screen | grep -qx "step-$step" && return 0
    sleep 0.05
  done
  e2e_fail "$1: the command did not start"
}

# A command up to its "Press any key" wait, which must be readable.
command_to_wait() {
  command_start "$1"
  wait_after_mark "$1"
  [ "$(alt)" = 0 ] || e2e_fail "$1: the wait is not on the user's normal screen"
  [ "$(cursor)" = 1 ] || e2e_fail "$1: the cursor is hidden at the wait"
}

# The next child has the user's terminal modes, whatever the one before it left.
expect_user_modes() {
  rm -f "$E2E_TMP/stty.child"
  command_to_wait 'stty -g >"$STTY_CHILD" /O'
  e2e_send Space
  expect_whole "$1"
  cmp -s "$E2E_TMP/stty.before" "$E2E_TMP/stty.child" ||
    e2e_fail "$1: the next child got $(cat "$E2E_TMP/stty.child"), not $(cat "$E2E_TMP/stty.before")"
}

# (A "/" in a command line is a substitution code: the children find their files through variables.)
E2E_VELTA_ENV=(SHELL=/bin/sh "PS1=SH> " HISTFILE= "STTY_CHILD=$E2E_TMP/stty.child")
e2e_start 25 80 /SFA
e2e_wait_for "ALPHA   .TXT"
e2e_send Down
e2e_wait_for "Line=2"
e2e_screen >"$E2E_TMP/list.ref"

# Children that leave their state behind and end normally.
leavers=(
  "stty raw /O"
  "stty -echo -icanon min 0 /O"
  "printf '\\033[?1049h\\033[2J\\033[HLEFT ON ALT' /O"
  "printf '\\033[?25l\\033[?1000h\\033[?2004h\\033[?1004h' /O"
  "printf '\\033=\\033[?1h\\033[4h\\033[5;10r\\033[31;7m' /O"
  "printf '\\033[?1049h\\033[?25l'; stty raw -echo /O"
)
for c in "${leavers[@]}"; do
  command_to_wait "$c"
  e2e_send Space
  expect_whole "$c"
  expect_user_modes "$c"
done

# Children that die of a signal: sent by themselves, and Ctrl-C typed while one runs, which ends the
# child and not velta.
for c in "stty raw -echo; kill -KILL \$\$ /O" "printf '\\033[?1049h'; kill -SEGV \$\$ /O" "kill -TERM \$\$ /O"; do
  command_to_wait "$c"
  e2e_send Space
  expect_whole "$c"
  expect_user_modes "$c"
done
command_start "stty -echo; sleep 30 /O"
e2e_send C-c
wait_after_mark "Ctrl-C in a child"
e2e_send Space
expect_whole "Ctrl-C in a child"
expect_user_modes "Ctrl-C in a child"

# The terminal resized while a child runs: the list fits the new size, and back at the old size it is
# the same list again.
command_start "sleep 1 /O"
e2e_resize 30 100
wait_after_mark "resized during a child"
e2e_send Space
for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
  e2e_tmux capture-pane -p -t velta | sed -n 30p | grep -q "F7= Command" && break
  sleep 0.05
done
e2e_tmux capture-pane -p -t velta | sed -n 30p | grep -q "F7= Command" || e2e_fail "the labels are not on the last row of 30"
e2e_resize 25 80
expect_whole "resized during a child"

# The shell: one that leaves raw mode, the alternate screen and a hidden cursor, and one killed.
for c in "stty raw -echo; printf '\\033[?1049h\\033[?25lSHELL LEFTOVER'; exit" "kill -KILL \$\$"; do
  e2e_send F10
  e2e_wait_for "Press any key to enter"
  e2e_send Space
  # Once the program has left its screen it reads no keys: what is typed now is the shell's.
  for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
    [ "$(alt)" = 0 ] && break
    sleep 0.05
  done
  e2e_wait_for "SH>"
  e2e_type "$c"
  e2e_send Enter
  expect_whole "shell: $c"
  expect_user_modes "shell: $c"
done

e2e_send q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status"
e2e_assert_terminal_restored
echo "ok"
