# Every way the user leaves the program gives the terminal back whole: status 0, the modes and
# protocols as they were, the normal screen with nothing left on it.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/BETA.TXT"

# way out | steps (see e2e_steps)
ways=(
  "Q|q"
  "Esc, then Y|Escape =Y/N? y"
  "F3|F3"
  "the Quit record of the menu bar|Left =Exit Enter"
)
for way in "${ways[@]}"; do
  IFS='|' read -r name steps <<<"$way"
  e2e_new_run
  e2e_start 25 80
  e2e_wait_for "ALPHA   .TXT"
  e2e_steps "$steps"
  status=$(e2e_wait_exit)
  [ "$status" = 0 ] || e2e_fail "$name: exit status $status, expected 0"
  e2e_assert_terminal_restored
  e2e_assert_after_exit
done
echo "ok"
