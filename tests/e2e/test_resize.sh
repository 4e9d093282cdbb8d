# A terminal made too small while velta runs shows a notice instead of ending; made large again, the
# list comes back in the new size.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT"
e2e_start 25 80
e2e_wait_for "ALPHA   .TXT"
e2e_resize 25 79
e2e_wait_for "too small"
e2e_resize 30 100
e2e_wait_for "ALPHA   .TXT"
[ "$(e2e_screen | sed -n 5p | wc -L)" -gt 80 ] || e2e_fail "the header does not use the new width"
e2e_send q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status, expected 0"
e2e_assert_terminal_restored
echo "ok"
