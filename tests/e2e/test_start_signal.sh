# A signal in the first moments of start-up, just after the screen was taken: the terminal comes back
# whole and the status tells the signal.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT"
for sig in 15 1 2; do
  e2e_new_run
  E2E_VELTA_ENV=("VELTA_FAULT=SignalAtOpen:1:$sig")
  e2e_start 24 80
  status=$(e2e_wait_exit)
  [ "$status" = $((128 + sig)) ] || e2e_fail "signal $sig: exit status $status, expected $((128 + sig))"
  e2e_assert_terminal_restored
  e2e_assert_after_exit
done
echo "ok"
