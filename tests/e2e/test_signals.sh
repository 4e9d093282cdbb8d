# A terminating signal while velta waits for a key gives the terminal back and ends with the
# signal's status.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT"
for sig in TERM HUP; do
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_TMP/status" "$E2E_TMP/stty.after"
  e2e_start 25 80
  e2e_wait_for "ALPHA   .TXT"
  pid=$(e2e_pid)
  [ -n "$pid" ] || e2e_fail "velta's process not found"
  kill -s "$sig" "$pid"
  status=$(e2e_wait_exit)
  expected=$((128 + $(kill -l "$sig")))
  [ "$status" = "$expected" ] || e2e_fail "SIG$sig: exit status $status, expected $expected"
  e2e_assert_terminal_restored
done
echo "ok"
