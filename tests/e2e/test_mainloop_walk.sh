# A user's first minutes, at 80x25 and at 132x43: start in a folder, see the list, move, page,
# mark with Space and Shift+Down, open every pull-down by its letter and read its help, quit with Q.
source "$(dirname "$0")/lib.sh"

for i in $(seq 100 159); do echo "$i" >"$E2E_FILES/FILE$i.TXT"; done
mkdir "$E2E_FILES/ZDIR"

# footer_line: the number after "Line=" on the screen now.
footer_line() { e2e_screen | sed -n 's/^Line=\([0-9]*\).*/\1/p' | head -n 1; }

walk() {
  local rows=$1 cols=$2
  e2e_start "$rows" "$cols" /SFA
  e2e_wait_for "FILE100 .TXT"
  e2e_expect_screen_has "Copy" "Erase" "Move" "Attribute" "Rename" "Subcopy" "Quit" \
    "Copy marked files to a specified drive and/or path." "Line=1 " "Files=60" "F1= Help"

  # Keys one at a time: after a move the next read empties the keyboard buffer (CNTLCOAST).
  e2e_send Down
  e2e_wait_for "Line=2 "
  e2e_send PageDown
  e2e_wait_gone "Line=2 "
  local paged
  paged=$(footer_line)
  [ "$paged" -gt 2 ] || e2e_fail "PgDn left the cursor on line $paged"
  e2e_wait_gone "FILE100 .TXT"
  # Back a page: the first entries show again (the cursor stays on the line that was on top).
  e2e_send PageUp
  e2e_wait_for "FILE100 .TXT"
  e2e_send Home
  e2e_wait_for "Line=1 "

  e2e_send Space
  e2e_wait_for "M=1 "
  e2e_send Down
  e2e_wait_for "Line=2 "
  e2e_send S-Down
  e2e_wait_for "Line=3 "
  e2e_wait_for "M=2 "
  e2e_send S-Down
  e2e_wait_for "Line=4 "
  e2e_wait_for "M=3 "

  # Every pull-down by its letter, its first item's help on the help row; Esc gives the bar back
  # with the button's own help.
  local item letter itemhelp barhelp
  for item in \
    "c|Perform the function with no special options.|Copy marked files to a specified drive and/or path." \
    "e|Perform the function with no special options.|Erase marked files from disk." \
    "m|Move the file and do not replace existing files.|Move marked files to a specified drive and/or path." \
    "a|Set or clear archive attribute for marked files.|Set attributes of marked files." \
    "r|Ask for a filename for each file marked.|Rename marked files." \
    "s|Perform the function with no special options.|Copy marked files, preserving their path (Subdirectories)."; do
    IFS='|' read -r letter itemhelp barhelp <<<"$item"
    e2e_send "$letter"
    e2e_wait_for "$itemhelp"
    e2e_send Escape
    e2e_wait_for "$barhelp"
  done
  e2e_expect_screen_has "Line=4 " "M=3 " "FILE100 .TXT"

  e2e_send q
  local status
  status=$(e2e_wait_exit)
  [ "$status" = 0 ] || e2e_fail "exit status $status at ${cols}x${rows}, expected 0"
  e2e_assert_terminal_restored
  e2e_wait_for "[velta ended]"
  e2e_tmux kill-session -t velta
  rm -f "$E2E_TMP/status" "$E2E_TMP/stty.before" "$E2E_TMP/stty.after"
}

walk 25 80
walk 43 132
echo "ok"
