# Esc asks "Exit VELTA Y/N?" (ESCTOQUIT "P", the built-in value): N stays, Y leaves; afterwards
# the shell prompt is back and takes commands.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ONE.TXT" "$E2E_FILES/TWO.TXT"

# An interactive shell in the pane, so that what the user gets back is a prompt.
e2e_tmux new-session -d -s velta -x 80 -y 25 "env -i HOME=$(printf '%q' "$E2E_TMP") HISTFILE= TERM=$E2E_TERM PS1='READY\$ ' bash --norc --noprofile"
e2e_wait_for 'READY$'
e2e_type "cd $(printf '%q' "$E2E_FILES"); stty -g >../stty.before; VELTA_DRIVES=$(printf '%q' "$E2E_DRIVES") $(printf '%q' "$E2E_VELTA"); echo \"velta-status=\$?\"; stty -g >../stty.after"
e2e_send Enter
e2e_wait_for "ONE     .TXT"

e2e_send Escape
e2e_wait_for "Exit VELTA Y/N?"
e2e_send n
e2e_wait_gone "Exit VELTA Y/N?"
e2e_expect_screen_has "Copy marked files to a specified drive and/or path." "ONE     .TXT"
e2e_send Down
e2e_wait_for "Line=2 "

e2e_send Escape
e2e_wait_for "Exit VELTA Y/N?"
e2e_send y
e2e_wait_for "velta-status=0"
e2e_wait_for 'READY$'
cmp -s "$E2E_TMP/stty.before" "$E2E_TMP/stty.after" || e2e_fail "terminal modes differ after the run"
[ "$(e2e_tmux display -p -t velta '#{alternate_on}')" = 0 ] || e2e_fail "still on the alternate screen"
[ "$(e2e_tmux display -p -t velta '#{cursor_flag}')" = 1 ] || e2e_fail "the cursor is still hidden"

# The prompt takes a command and shows its output.
e2e_type "echo typed-\$((40+2))"
e2e_send Enter
e2e_wait_for "typed-42"
echo "ok"
