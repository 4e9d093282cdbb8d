# "velta ?" prints the usage on the terminal and ends with status 0, leaving the terminal as it was.
source "$(dirname "$0")/lib.sh"

e2e_start 25 80 '?'
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status, expected 0"
e2e_wait_for "[velta ended]"
e2e_expect_screen_has "Usage:    VELTA [[path] [@listname] [option]]"
e2e_assert_terminal_restored
echo "ok"
