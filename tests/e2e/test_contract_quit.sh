# Every way the user leaves the program gives the terminal back whole: the status, the modes and
# protocols as they were, the normal screen with nothing left on it.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/BETA.TXT"

# way out | velta's argument | steps (see e2e_steps) | exit status
ways=(
  "Q||=ALPHA q|0"
  "Esc, then Y||=ALPHA Escape =Y/N? y|0"
  "F3||=ALPHA F3|0"
  "the Quit record of the menu bar||=ALPHA Left =Exit Enter|0"
  "Esc in the No files box at start|NOSUCH.*|=files!! Escape|255"
)
for way in "${ways[@]}"; do
  IFS='|' read -r name arg steps expected <<<"$way"
  e2e_new_run
  e2e_start 25 80 ${arg:+"$arg"}
  e2e_steps "$steps"
  status=$(e2e_wait_exit)
  [ "$status" = "$expected" ] || e2e_fail "$name: exit status $status, expected $expected"
  e2e_assert_terminal_restored
  e2e_assert_after_exit
done
echo "ok"
