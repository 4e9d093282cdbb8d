# The terminal checks of the harness catch what a program can leave behind: stand-in programs that
# each leave one thing wrong must fail them, one that puts everything back must pass.
source "$(dirname "$0")/lib.sh"

# name | what the stand-in does (bash)
faults=(
  "alternate screen|printf '\\e[?1049h'"
  "hidden cursor|printf '\\e[?25l'"
  "terminal modes|stty -echo -icanon"
  "modifyOtherKeys|printf '\\e[>4;1m'"
  "kitty keyboard flags|printf '\\e[>1u\\e[>1u\\e[<u'"
  "kitty flags set in place|printf '\\e[=1;1u'"
  "focus reports|printf '\\e[?1004h'"
  "bracketed paste|printf '\\e[?2004h'"
  "mouse reports|printf '\\e[?1000h'"
  "application keypad|printf '\\e='"
  "application cursor keys|printf '\\e[?1h'"
  "no line wrap|printf '\\e[?7l'"
  "insert mode|printf '\\e[4h'"
  "cursor style|printf '\\e[4 q'"
  "character attributes|printf '\\e[1;31m'"
  "scrolling region|printf '\\e[3;10r'"
  "stray output|printf 'leftover\\n'"
)
restored=$'printf \'\\e[?1049h\\e[?25l\\e[>1u\\e[>4;1m\\e[?1004h\\e[4 q\\e[1;44m\\e[3;10r\\e[?1h\\e=\'
printf \'\\e[<u\\e[>4m\\e[?1004l\\e[0 q\\e[m\\e[r\\e[?1l\\e>\\e[?25h\\e[?1049l\''

stand_in() {
  printf '#!/bin/bash\n%s\n' "$1" >"$E2E_TMP/stand-in"
  chmod +x "$E2E_TMP/stand-in"
  E2E_VELTA="$E2E_TMP/stand-in"
  e2e_new_run
  e2e_start 25 80
  e2e_wait_exit >/dev/null
}
checks() { e2e_assert_terminal_restored && e2e_assert_after_exit; }

for f in "${faults[@]}"; do
  IFS='|' read -r name script <<<"$f"
  stand_in "$script"
  if (checks) >/dev/null 2>&1; then e2e_fail "a program that leaves $name passes the checks"; fi
done

stand_in "$restored"
checks
echo "ok"
