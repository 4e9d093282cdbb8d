# Shift+Down arrives from a terminal without modifier reports as a key carrying Shift, so moving
# with Shift held marks (here: toggles) the lines passed.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/BETA.DOC" "$E2E_FILES/gamma.c"
e2e_start 25 80 /SFA
e2e_wait_for "Line=1 "
e2e_send Space
e2e_wait_for "M=1 "
e2e_send S-Down
e2e_wait_for "Line=2 "
e2e_wait_for "M=0 "
e2e_send S-Down
e2e_wait_for "Line=3 "
e2e_wait_for "M=1 "
e2e_send Down
e2e_wait_for "Line=3 "
e2e_expect_screen_has "M=1 "
e2e_send q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status, expected 0"
e2e_assert_terminal_restored
echo "ok"
