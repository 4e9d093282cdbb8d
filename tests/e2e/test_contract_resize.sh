# Resizes while velta runs, then a way out: the terminal comes back whole at its new size, also
# when velta ends while the window is too small for it.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/BETA.TXT"

# steps (see e2e_steps) | exit status
cases=(
  "@25,79 =small @30,100 =ALPHA q|0"
  "@10,20 =window @25,80 =ALPHA Down =Line=2 q|0"
  "@43,132 =ALPHA q|0"
  "@23,80 =small !TERM|143"
  "@24,80 =ALPHA q|0"
  "@30,100 =ALPHA @20,60 =small !HUP|129"
)
for c in "${cases[@]}"; do
  IFS='|' read -r steps expected <<<"$c"
  e2e_new_run
  e2e_start 25 80
  e2e_wait_for "ALPHA   .TXT"
  e2e_steps "$steps"
  status=$(e2e_wait_exit)
  [ "$status" = "$expected" ] || e2e_fail "after \"$steps\": exit status $status, expected $expected"
  e2e_assert_terminal_restored
  e2e_assert_after_exit
done
echo "ok"
