# Start on a folder, see its files, leave with Q: status 0 and the terminal as it was.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/BETA.DOC" "$E2E_FILES/gamma.c"
e2e_start 25 80
e2e_wait_for "ALPHA   .TXT"
e2e_expect_screen_has "BETA    .DOC" "gamma   .c" "Files=3" "F1= Help"
e2e_send q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status, expected 0"
e2e_assert_terminal_restored
echo "ok"
