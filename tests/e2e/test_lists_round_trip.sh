# LISTS in a real terminal: Write list of a marked name with a blank, Clear & More left empty, Read
# list brings the same file back; Produce Dir makes a folder with its parents and lists it.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_FILES/sub"
printf 'a\n' > "$E2E_FILES/A FILE.TXT"
printf 'b\n' > "$E2E_FILES/sub/B.TXT"
e2e_start 25 80 /SFA
e2e_wait_for "Line=1 "

# Each key in the pull-down waits for the help line it brings, so none is lost to the type-ahead flush.
lists_item() {  # lists_item DOWNS "help line of the item"
  e2e_send F5
  e2e_wait_for "More files"
  local i
  for ((i = 0; i < $1; i++)); do
    e2e_send Down
    sleep 0.15
  done
  e2e_wait_for "$2"
  e2e_send Enter
}

e2e_send Space
e2e_wait_for "M=1 "
lists_item 3 "Write a list of marked files to a specified file."
e2e_wait_for "Spacebar marks and unmarks files."
e2e_send Enter
e2e_wait_for "Enter filename to create list."
e2e_type 'C:\out.lst'
e2e_send Enter
e2e_wait_gone "Enter filename to create list."
[ "$(cat "$E2E_FILES/out.lst")" = $'"C:\\A FILE.TXT"' ] || e2e_fail "the list holds: $(cat -A "$E2E_FILES/out.lst")"

lists_item 1 "Clear current list of files, Get another list."
e2e_wait_for "Enter full path of directory."
e2e_send Escape
e2e_wait_gone "Enter full path of directory."
e2e_wait_gone "A FILE.TXT"

lists_item 2 "Get a list of files specified in an existing file."
e2e_wait_for "Enter filename to read list."
e2e_type 'C:\out.lst'
e2e_send Enter
e2e_wait_for "A FILE.TXT"
e2e_wait_for "Files=1 "

lists_item 10 "Create a new subdirectory."
e2e_wait_for "Enter full path of directory to add."
e2e_type 'C:\made\deeper'
e2e_send Enter
# The typed path holds the name too: wait for the prompt to close before looking for the listed folder.
e2e_wait_gone "Enter full path of directory to add."
e2e_wait_for "deeper"
[ -d "$E2E_FILES/made/deeper" ] || e2e_fail "Produce Dir made no folder"

e2e_send q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status, expected 0"
e2e_assert_terminal_restored
echo "ok"
