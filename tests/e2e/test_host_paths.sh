# A Linux user's command line at 80 x 24: a folder named by its host path (in the case it was
# typed, beside folders that differ only in case), a pattern, and a shell-expanded home folder.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_FILES/src" "$E2E_FILES/Src" "$E2E_FILES/SRC" "$E2E_FILES/logs"
touch "$E2E_FILES/src/lower.c" "$E2E_FILES/Src/mixed.c" "$E2E_FILES/SRC/upper.c"
touch "$E2E_FILES/logs/one.log" "$E2E_FILES/logs/two.log" "$E2E_FILES/logs/other.txt"

e2e_start 24 80 "$E2E_FILES/Src" /D
e2e_wait_for "mixed   .c"
e2e_expect_screen_has "Files=1" "F1= Help"
screen=$(e2e_screen)
grep -q "lower\|upper" <<<"$screen" && e2e_fail "another folder's files are listed"
e2e_send q
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status after the host path"
e2e_assert_terminal_restored

e2e_new_run
e2e_start 24 80 "$E2E_FILES/logs/*.log"
e2e_wait_for "one     .log"
e2e_expect_screen_has "two     .log" "Files=2"
e2e_send q
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status after the pattern"

# Relative words keep their case too.
e2e_new_run
e2e_start 24 80 src
e2e_wait_for "lower   .c"
e2e_send q
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status after a relative name"
e2e_assert_terminal_restored
echo "ok"
