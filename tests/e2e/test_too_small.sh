# A terminal below 80 x 24 at start: the two-line message stays readable, the status is 1 and the
# terminal is usable afterwards.
source "$(dirname "$0")/lib.sh"

for size in "25 79" "23 80"; do
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_TMP/status" "$E2E_TMP/stty.after"
  e2e_start $size
  status=$(e2e_wait_exit)
  [ "$status" = 1 ] || e2e_fail "size $size: exit status $status, expected 1"
  e2e_wait_for "[velta ended]"
  e2e_expect_screen_has "VELTA requires a minimum of an" "80 column by 24 row display."
  e2e_assert_terminal_restored
done
echo "ok"
