# Copy, move and erase through the menus in a real terminal: the files on disk afterwards are what
# the user asked for, byte for byte, and nothing else was touched.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_FILES/out" "$E2E_FILES/moved"
printf 'alpha data\n' > "$E2E_FILES/ALPHA.TXT"
printf 'beta\n' > "$E2E_FILES/BETA.TXT"
head -c 300000 /dev/urandom > "$E2E_FILES/GAMMA.BIN"
cp "$E2E_FILES/GAMMA.BIN" "$E2E_TMP/gamma.orig"
e2e_start 25 80 /SFA
e2e_wait_for "Line=1 "

# Copy ALPHA.TXT: mark, Copy, Normal, confirm the marks, name the target.
e2e_send Space
e2e_wait_for "M=1 "
e2e_copy_marked 'C:\out'
e2e_wait_for "Copy operation is complete"
e2e_send Escape
e2e_wait_gone "Copy operation is complete"
cmp -s "$E2E_FILES/ALPHA.TXT" "$E2E_FILES/out/ALPHA.TXT" || e2e_fail "the copy differs from its source"

# Move GAMMA.BIN (third line) into a folder on the same drive.
e2e_send Home
e2e_wait_for "Line=1 "
# A cursor key empties the type-ahead behind it, so each waits for the one before.
e2e_send Down
e2e_wait_for "Line=2 "
e2e_send Down
e2e_wait_for "Line=3 "
e2e_send Space
e2e_wait_for "M=1 "
e2e_send m
e2e_wait_for "Move the file and do not replace existing files."
e2e_send Enter
e2e_wait_for "Spacebar marks and unmarks files."
e2e_send Enter
e2e_wait_for "Move marked files to?"
e2e_type 'C:\moved'
e2e_send Enter
e2e_wait_for "operation is complete"
e2e_send Escape
e2e_wait_gone "operation is complete"
[ -e "$E2E_FILES/GAMMA.BIN" ] && e2e_fail "the moved file is still at its source"
cmp -s "$E2E_TMP/gamma.orig" "$E2E_FILES/moved/GAMMA.BIN" || e2e_fail "the moved file differs"

# Erase BETA.TXT (second line).
e2e_send Home
e2e_wait_for "Line=1 "
e2e_send Down
e2e_wait_for "Line=2 "
e2e_send Space
e2e_wait_for "M=1 "
e2e_send e
e2e_wait_for "Secure"
e2e_send Enter
e2e_wait_for "Spacebar marks and unmarks files."
e2e_send Enter
e2e_wait_for "Erase the files"
e2e_send Down
e2e_wait_for "Erase the files"
sleep 0.2
e2e_send Enter
e2e_wait_for "operation is complete"
e2e_send Escape
e2e_wait_gone "operation is complete"
[ -e "$E2E_FILES/BETA.TXT" ] && e2e_fail "the erased file is still there"
cmp -s "$E2E_TMP/gamma.orig" "$E2E_FILES/moved/GAMMA.BIN" || e2e_fail "erasing touched another file"
[ "$(cat "$E2E_FILES/ALPHA.TXT")" = "alpha data" ] || e2e_fail "erasing touched another file"

e2e_send q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status, expected 0"
e2e_assert_terminal_restored
echo "ok"
