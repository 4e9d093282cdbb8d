# "velta ?" prints the usage on the terminal and ends with status 0, leaving the terminal as it was.
source "$(dirname "$0")/lib.sh"

e2e_start 25 80 '?'
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status, expected 0"
e2e_wait_for "[velta ended]"
e2e_expect_screen_has "Usage:    VELTA [[path] [@listname] [option]]"
e2e_assert_terminal_restored

# --help, -h and --version, for both programs, without a terminal at all.
for prog in velta vlist; do
  for ask in --help -h; do
    out=$("$VELTA_BINARY_DIR/$prog" "$ask" </dev/null) || e2e_fail "$prog $ask: status $?"
    grep -qF "Usage:    " <<<"$out" || e2e_fail "$prog $ask prints no usage"
    grep -qF "VELTA_DRIVES" <<<"$out" || e2e_fail "$prog $ask does not name VELTA_DRIVES"
  done
  out=$("$VELTA_BINARY_DIR/$prog" --version </dev/null) || e2e_fail "$prog --version: status $?"
  [ "$out" = "VELTA 1.13" ] || e2e_fail "$prog --version printed: $out"
done
out=$("$VELTA_BINARY_DIR/velta" --help </dev/null)
grep -qF "velta /PROFILE profile target" <<<"$out" || e2e_fail "the hard profiling line is not fitted"
grep -qF "VL_PRO=/path/profile velta" <<<"$out" || e2e_fail "the dynamic profiling line is not fitted"
echo "ok"
