# Ctrl-Z while a child runs, from an interactive shell with job control: the child and velta stop
# together as the shell's one job, the shell's prompt comes back on the normal screen, and after
# `fg` the child goes on where it was, still on the user's screen; once it ends, velta takes its own
# screen back and reads keys again.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/BETA.TXT"

alt() { e2e_tmux display -p -t velta '#{alternate_on}'; }
expect_alt() { [ "$(alt)" = "$1" ] || e2e_fail "$2"; }

# The velta process of the pane's shell (none once it has ended).
velta_pid() { pgrep -P "$(e2e_tmux display -p -t velta '#{pane_pid}')" -f "$E2E_VELTA" | head -n 1 || true; }
# wait_state STATE: waits until velta's process state (ps STAT, first letter) is STATE.
wait_state() {
  local i pid st
  for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
    pid=$(velta_pid)
    st=$( [ -n "$pid" ] && ps -o stat= -p "$pid" 2>/dev/null || true)
    [ "${st:0:1}" = "$1" ] && return 0
    sleep 0.05
  done
  e2e_fail "velta's process is not in state $1 (now: ${st:-gone})"
}
# The last line of the screen that holds anything.
last_line() { e2e_screen | grep -v '^[[:space:]]*$' | tail -n 1; }
wait_prompt() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
    [ "$(last_line)" = 'JOBSH$' ] && return 0
    sleep 0.05
  done
  e2e_fail "the shell's prompt did not come back"
}

# An interactive shell with job control in the pane, as a user has it; velta is started from it.
cat >"$E2E_TMP/rc" <<'RC'
PS1='JOBSH$ '
unset HISTFILE PROMPT_COMMAND
RC
e2e_tmux new-session -d -s velta -x 80 -y 25 \
  "cd $(printf '%q' "$E2E_FILES") && exec bash --noprofile --rcfile $(printf '%q' "$E2E_TMP/rc") -i" ||
  e2e_fail "tmux does not start"
wait_prompt
e2e_type "stty -g >$(printf '%q' "$E2E_TMP/stty.before")"
e2e_send Enter
wait_prompt
e2e_type "VELTA_DRIVES=$(printf '%q' "$E2E_DRIVES") $(printf '%q' "$E2E_VELTA") /SFA"
e2e_send Enter
e2e_wait_for "ALPHA   .TXT"
e2e_wait_for "F7= Command"

# A child that waits for input on the user's screen.
e2e_send F7
e2e_wait_for "Command to execute"
e2e_type "cat /O"
e2e_send Enter
e2e_wait_gone "F7= Command"
expect_alt 0 "the child does not run on the normal screen"
e2e_type "before the stop"
e2e_send Enter
e2e_wait_for "before the stop"

# Ctrl-Z: the whole job stops and the shell has the terminal.
e2e_send C-z
wait_prompt
wait_state T
e2e_expect_screen_has "Stopped"
expect_alt 0 "the shell's prompt is not on the normal screen"

# fg: the child reads again on the user's screen; velta draws nothing over it meanwhile.
e2e_type "fg"
e2e_send Enter
wait_state S
e2e_type "after the stop"
e2e_send Enter
# cat echoes the line back once it has read it: the line shows twice (the terminal's echo and cat's).
for ((i = 0; ; i++)); do
  [ "$(e2e_screen | grep -c 'after the stop')" -ge 2 ] && break
  ((i < E2E_TIMEOUT * 20)) || e2e_fail "the continued child does not read the terminal"
  sleep 0.05
done
expect_alt 0 "velta took the screen while the child still ran"
e2e_screen | grep -qF "Subcopy" && e2e_fail "velta drew its screen over the child's"

# The child ends: the usual wait, then velta's own screen on the alternate screen, and keys work.
e2e_send C-d
e2e_wait_for "Press any key to continue..."
expect_alt 0 "the wait is not on the user's screen"
e2e_send Space
e2e_wait_for "Subcopy"
e2e_wait_for "F7= Command"
e2e_wait_for "ALPHA   .TXT"
expect_alt 1 "velta's screen is not on the alternate screen"
e2e_send Down
e2e_wait_for "Line=2"

# Quit: the shell's prompt, velta's status 0 and the terminal's modes as they were.
e2e_send q
wait_prompt
expect_alt 0 "the alternate screen is left on after the end"
e2e_type "echo \"velta status \$?\"; stty -g >$(printf '%q' "$E2E_TMP/stty.after")"
e2e_send Enter
e2e_wait_for "velta status 0"
wait_prompt
cmp -s "$E2E_TMP/stty.before" "$E2E_TMP/stty.after" ||
  e2e_fail "terminal modes differ after the run: $(cat "$E2E_TMP/stty.before") / $(cat "$E2E_TMP/stty.after")"
echo "ok"
