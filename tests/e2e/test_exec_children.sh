# Children on a real terminal: the pager of F2, the help of F1, the editor of F9, the shell of F10,
# COMMAND lines over marked files, and the terminal sane after each child, also after a child that
# left raw mode or the alternate screen on, or resized the terminal.
source "$(dirname "$0")/lib.sh"

printf 'hello from the pager\n' >"$E2E_FILES/README.TXT"
printf 'one\n' >"$E2E_FILES/ONE.TXT"
printf 'two\n' >"$E2E_FILES/TWO.TXT"
cat >"$E2E_TMP/editor.sh" <<'ED'
#!/bin/sh
printf '%s\n' "$@" >>"$EDIT_LOG"
ED
chmod +x "$E2E_TMP/editor.sh"

alt() { e2e_tmux display -p -t velta '#{alternate_on}'; }
expect_alt() { [ "$(alt)" = "$1" ] || e2e_fail "$2"; }
# The list is back and whole: menu bar, a file and the function-key labels.
expect_list() {
  e2e_wait_for "Subcopy"
  e2e_wait_for "README  .TXT"
  e2e_wait_for "F7= Command"
  expect_alt 1 "the list is not on the alternate screen"
}

E2E_VELTA_ENV=(PAGER=less LESS= SHELL=/bin/sh "PS1=SH> " "VISUAL=$E2E_TMP/editor.sh" "EDIT_LOG=$E2E_TMP/edit.log")
e2e_start 25 80 /SFA
e2e_wait_for "README  .TXT"

# F2 pages the current file (README.TXT: sorted ONE, README, TWO) and comes back to an intact screen.
# (Cursor keys empty the keyboard buffer behind them: the next key waits for the move to show.)
e2e_send Down
e2e_wait_for "Line=2"
e2e_send F2
e2e_wait_for "hello from the pager"
expect_alt 1 "the pager runs on its own screen"
e2e_send q
expect_list

# F1 shows the help text.
e2e_send F1
e2e_wait_for "VELTA - the file manager"
e2e_send q
expect_list

# F9 opens the current file in the editor.
e2e_send F9
expect_list
grep -qx "$E2E_FILES/README.TXT" "$E2E_TMP/edit.log" || e2e_fail "the editor did not get the file: $(cat "$E2E_TMP/edit.log" 2>/dev/null)"

# F10: the notice, then a shell in the user's own modes on the normal screen; exit comes back.
e2e_send F10
e2e_wait_for "Press any key to enter"
e2e_send Space
e2e_wait_for "SH>"
expect_alt 0 "the shell is not on the normal screen"
e2e_type "stty -g >$E2E_TMP/stty.shell; echo \"\$PATH\" >$E2E_TMP/path.shell"
e2e_send Enter
e2e_type "exit"
e2e_send Enter
expect_list
cmp -s "$E2E_TMP/stty.before" "$E2E_TMP/stty.shell" || e2e_fail "the shell got other terminal modes than the user's"
case $(cat "$E2E_TMP/path.shell") in
  "$VELTA_BINARY_DIR/velta-helpers:"*) ;;
  *) e2e_fail "the helper folder is not first on the children's PATH: $(cat "$E2E_TMP/path.shell")" ;;
esac

# A "+" line runs once per marked file with the right names.
e2e_send Home
e2e_wait_for "Line=1 "
e2e_send Space Down
e2e_wait_for "Line=2 "
e2e_send Down
e2e_wait_for "Line=3 "
e2e_send Space F7
e2e_wait_for "Command to execute"
e2e_type "+cp / /D/P/N.bak"
e2e_send Enter
e2e_wait_for "(enter finishes)"
e2e_send Enter
e2e_wait_for "Press any key to continue..."
expect_alt 0 "the output of the commands is not on the normal screen"
e2e_send Space
expect_list
[ "$(cat "$E2E_FILES/ONE.bak")" = one ] && [ "$(cat "$E2E_FILES/TWO.bak")" = two ] && [ ! -e "$E2E_FILES/README.bak" ] ||
  e2e_fail "the + run did not copy the marked files: $(ls "$E2E_FILES")"

# A child that leaves raw mode and the alternate screen on: the wait is still readable and typed,
# and the list comes back.
e2e_send F7
e2e_wait_for "Command to execute"
e2e_type "printf '\\033[?1049h\\033[?1000h'; stty raw -echo /O"
e2e_send Enter
e2e_wait_for "Press any key to continue..."
expect_alt 0 "the wait is not on the user's normal screen"
e2e_send Space
expect_list

# A terminal resized while a child runs: the list is refitted to the new size.
e2e_send F7
e2e_wait_for "Command to execute"
e2e_type "true /O"
e2e_send Enter
e2e_wait_for "Press any key to continue..."
e2e_resize 30 100
e2e_send Space
expect_list
e2e_tmux capture-pane -p -t velta | sed -n 30p | grep -q "F7= Command" || e2e_fail "the labels are not on the last row of 30"

# A file deleted by a command shows "*".
e2e_send Home
e2e_wait_for "Line=1 "
e2e_send F7
e2e_wait_for "Command to execute"
e2e_type "/Qrm /"
e2e_send Enter
expect_list
e2e_screen | grep "ONE     .TXT" | grep -qF '*' ||
  e2e_fail "the deleted file does not show *"
[ ! -e "$E2E_FILES/ONE.TXT" ] || e2e_fail "ONE.TXT was not deleted"

e2e_send q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status"
e2e_assert_terminal_restored
echo "ok"
