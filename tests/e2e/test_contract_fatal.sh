# A fatal service error (made with the VELTA_FAULT test switch: the N-th key read fails) gives the
# terminal back first and then prints its message, so the message stays on the user's normal
# screen; the code is the exit status.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/BETA.TXT"

# where | velta's argument | failing key read:code | steps (see e2e_steps) | message
cases=(
  "the list||1:42|=ALPHA x|Error in Shifted (KbdCharIn) rc = 42"
  "a question||2:31|=ALPHA Escape =Y/N? y|Error in GetKey (KbdCharIn) rc = 31"
  "the too-small notice||1:21|=ALPHA @25,79 =small x|Error in GetKey (KbdCharIn) rc = 21"
  "the list after too small and back||1:109|=ALPHA @25,79 =small @30,100 =ALPHA Down|Error in Shifted (KbdCharIn) rc = 109"
  "the No files box at start|NOSUCH.*|1:5|=files!! Escape|Error in GetKey (KbdCharIn) rc = 5"
)
for c in "${cases[@]}"; do
  IFS='|' read -r where arg fault steps message <<<"$c"
  e2e_new_run
  E2E_VELTA_ENV=("VELTA_FAULT=KbdCharIn:$fault")
  e2e_start 25 80 ${arg:+"$arg"}
  e2e_steps "$steps"
  status=$(e2e_wait_exit)
  [ "$status" = "${fault#*:}" ] || e2e_fail "in $where: exit status $status, expected ${fault#*:}"
  e2e_assert_terminal_restored
  e2e_assert_after_exit "$message"
done

# Text the switch refuses arms nothing: velta runs as usual.
e2e_new_run
E2E_VELTA_ENV=("VELTA_FAULT=KbdCharIn:1")
e2e_start 25 80
e2e_wait_for "ALPHA   .TXT"
e2e_steps "x Down =Line=2 q"
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "with a refused switch: exit status $status, expected 0"
e2e_assert_terminal_restored
e2e_assert_after_exit
echo "ok"
