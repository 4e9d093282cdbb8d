# After a child, "Press any key to continue..." takes the line below the child's output (a new line
# only when the output's last line is not ended): the command and the first lines of its output stay
# on the screen, also when the output fills it.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT"

row() { e2e_screen | sed -n "${1}p" | sed 's/[[:space:]]*$//'; }

e2e_start 25 80 /SFA
e2e_wait_for "ALPHA   .TXT"

# command typed | its echo | lines that must still show with the notice
cases=(
  "seq 1 22 /O|seq 1 22|1|22"
  "seq 1 21; printf 'no end' /O|seq 1 21; printf 'no end'|1|no end"
  "printf 'short' /O|printf 'short'|short"
  "seq 1 40 /O|seq 1 40|17|40"
)
for c in "${cases[@]}"; do
  IFS="|" read -ra parts <<<"$c"
  typed=${parts[0]} echoed=${parts[1]}
  e2e_send F7
  e2e_wait_for "Command to execute"
  e2e_type "$typed"
  e2e_send Enter
  e2e_wait_for "Press any key to continue..."
  [ "$(row 25)" = "Press any key to continue..." ] || e2e_fail "$typed: the notice is not on the last row"
  screen=$(e2e_screen | sed 's/[[:space:]]*$//')
  if [ "${echoed#seq 1 40}" = "$echoed" ]; then
    grep -qxF -- "$echoed" <<<"$screen" || e2e_fail "$typed: the command went out of view"
  fi
  for line in "${parts[@]:2}"; do
    grep -qxF -- "$line" <<<"$screen" || e2e_fail "$typed: \"$line\" went out of view"
  done
  # Nothing blank between the output and the notice when the output reached the last rows.
  case $typed in
    seq*) [ -n "$(row 24)" ] || e2e_fail "$typed: a blank line above the notice pushed the output up" ;;
  esac
  e2e_send Space
  e2e_wait_for "F7= Command"
  e2e_wait_for "ALPHA   .TXT"
done

e2e_send q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status"
e2e_assert_terminal_restored
# The notices were taken away: what the commands printed is what stays on the user's screen.
e2e_screen | grep -qF "Press any key" && e2e_fail "a notice was left on the user's screen"
echo "ok"
