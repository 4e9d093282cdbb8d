# A terminating signal gives the terminal back whole and ends with the signal's status, whether velta
# waits in the list or in a question (cursor shown for typing). Ctrl-C typed is a key in raw mode: it
# ends nothing, and the terminal is whole after the normal end.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/BETA.TXT"

# signal | steps before it (see e2e_steps)
cases=(
  "INT|"
  "TERM|"
  "HUP|"
  "QUIT|"
  "INT|Escape =Y/N?"
  "TERM|Escape =Y/N?"
)
for c in "${cases[@]}"; do
  IFS='|' read -r sig steps <<<"$c"
  e2e_new_run
  e2e_start 25 80
  e2e_wait_for "ALPHA   .TXT"
  e2e_steps "$steps !$sig"
  status=$(e2e_wait_exit)
  expected=$((128 + $(kill -l "$sig")))
  [ "$status" = "$expected" ] || e2e_fail "SIG$sig after \"$steps\": exit status $status, expected $expected"
  e2e_assert_terminal_restored
  e2e_assert_after_exit
done

# Ctrl-C in the list and in a question: velta goes on, and the question is still there to take Y.
e2e_new_run
e2e_start 25 80
e2e_steps "=ALPHA C-c Down =Line=2 Escape =Y/N? C-c y"
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "after Ctrl-C: exit status $status, expected 0"
e2e_assert_terminal_restored
e2e_assert_after_exit
echo "ok"
