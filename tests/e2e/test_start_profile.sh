# The start profile in a real terminal: one from the user's config folder takes effect; a missing one
# named by /userprof= is told before the screen is taken, a key goes on with the built-in settings.
source "$(dirname "$0")/lib.sh"

touch "$E2E_FILES/ALPHA.TXT"
mkdir -p "$E2E_TMP/config/velta"
printf 'PF3 "Bye" QUIT\n' >"$E2E_TMP/config/velta/VLDFLT.PRO"
E2E_VELTA_ENV=("XDG_CONFIG_HOME=$E2E_TMP/config")
e2e_start 25 80
e2e_wait_for "3= Bye"
e2e_send F3
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "F3 ended with $status, expected 0"

e2e_new_run
e2e_start 25 80 /userprof=none.pro
e2e_wait_for "Profile file none.pro not found"
e2e_wait_for "Press any key to continue..."
e2e_send x
e2e_wait_for "ALPHA   .TXT"
e2e_expect_screen_has "3= Quit"
e2e_send q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "q ended with $status, expected 0"
e2e_assert_terminal_restored
echo "ok"
