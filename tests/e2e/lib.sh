# End-to-end harness: runs velta in a detached tmux session on a private tmux server (its own
# socket, so the user's server is never touched) and looks at the screen the way a user would.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start 25 80 [velta arguments...]   # starts velta in $E2E_FILES with drive C there
#   e2e_wait_for "text"                     # polls the screen until the text shows
#   e2e_send Down Down Space                # tmux key names; e2e_type for literal text
#   e2e_steps "Escape =Y/N? y"              # keys, waits, resizes and signals in one line
#   status=$(e2e_wait_exit)                 # velta's exit status
#   e2e_assert_terminal_restored            # modes, protocols and normal screen given back
#   e2e_assert_after_exit "line"...         # nothing but these lines on the user's screen
#   e2e_new_run                             # before the next e2e_start in the same test
#
# E2E_VELTA_ENV (an array of NAME=VALUE) adds to velta's environment for the next e2e_start.
# Everything velta writes is recorded ($E2E_OUTPUT), so the protocol modes it leaves can be checked.
# Everything is cleaned up on every way out of the test.
set -euo pipefail

: "${VELTA_BINARY_DIR:?VELTA_BINARY_DIR must name the build directory}"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

E2E_VELTA=${E2E_VELTA:-$VELTA_BINARY_DIR/velta}
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/velta-e2e.XXXXXX")
E2E_SOCKET="velta-e2e-$$"
E2E_FILES="$E2E_TMP/files"        # the folder velta starts in; tests put their fixture here
E2E_DRIVES="C=$E2E_FILES"         # VELTA_DRIVES for the run
E2E_TIMEOUT=${E2E_TIMEOUT:-10}    # seconds a wait may take before the test fails
E2E_OUTPUT="$E2E_TMP/output"      # the bytes of the pane's last run
E2E_VELTA_ENV=()
mkdir -p "$E2E_FILES"

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_TMP/tmux.conf" "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  # A shell in a pane may still be writing its history into the folder as it dies of the hang-up.
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$E2E_TMP" 2>/dev/null && return 0
    sleep 0.1
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM HUP

# Short escape-time so a lone Esc is quick; extended-keys so modified keys reach velta; no status
# line so the pane is the whole window.
if infocmp tmux-256color >/dev/null 2>&1; then E2E_TERM=tmux-256color; else E2E_TERM=screen-256color; fi
cat >"$E2E_TMP/tmux.conf" <<CONF
set -g escape-time 10
set -g extended-keys on
set -g status off
set -g default-terminal $E2E_TERM
CONF

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  e2e_screen >&2 || true
  echo "----------------" >&2
  exit 1
}

# e2e_start ROWS COLS [ARGS...]: velta with the arguments in a ROWS x COLS terminal. The terminal's
# modes are recorded before and after the run; the exit status goes to $E2E_TMP/status. The pane
# stays open afterwards so that its screen can be read. Velta starts only once its output is being
# recorded; the shell's own stderr goes nowhere, so its notices of a killed job are not taken for
# something velta left behind.
e2e_start() {
  local rows=$1 cols=$2
  shift 2
  local args="" envs="" a
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  for a in "${E2E_VELTA_ENV[@]}"; do envs+="$(printf '%q' "$a") "; done
  rm -f "$E2E_OUTPUT" "$E2E_TMP/recording"
  cat >"$E2E_TMP/run.sh" <<RUN
for ((i = 0; i < 200; i++)); do [ -f $(printf '%q' "$E2E_TMP/recording") ] && break; sleep 0.02; done
cd $(printf '%q' "$E2E_FILES")
ulimit -c 0
stty -g >$(printf '%q' "$E2E_TMP/stty.before")
exec 3>&2 2>/dev/null
VELTA_DRIVES=$(printf '%q' "$E2E_DRIVES") $envs$(printf '%q' "$E2E_VELTA")$args 2>&3
echo \$? >$(printf '%q' "$E2E_TMP/status.tmp")
stty -g >$(printf '%q' "$E2E_TMP/stty.after")
mv $(printf '%q' "$E2E_TMP/status.tmp") $(printf '%q' "$E2E_TMP/status")
echo "[velta ended]"
exec sleep 3600
RUN
  # A server killed by the previous run may still be going away: its socket then refuses a client
  # with "server exited unexpectedly". Nothing was started then, so asking again is safe.
  local i
  for ((i = 0; ; i++)); do
    e2e_tmux new-session -d -s velta -x "$cols" -y "$rows" "bash $(printf '%q' "$E2E_TMP/run.sh")" 2>"$E2E_TMP/tmux.err" && break
    ((i < 40)) || e2e_fail "tmux does not start: $(cat "$E2E_TMP/tmux.err")"
    sleep 0.05
  done
  e2e_tmux pipe-pane -o -t velta "cat >>$(printf '%q' "$E2E_OUTPUT")"
  touch "$E2E_TMP/recording"
}

# Ends the pane of the previous run (if any) and forgets what it left, for the next e2e_start.
e2e_new_run() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  local i
  for ((i = 0; i < 40; i++)); do
    e2e_tmux has-session >/dev/null 2>&1 || break
    sleep 0.05
  done
  rm -f "$E2E_TMP/status" "$E2E_TMP/stty.before" "$E2E_TMP/stty.after" "$E2E_OUTPUT" "$E2E_TMP/recording"
}

# e2e_start_all_marked COUNT [ARGS...]: velta in 25x80 with every file of COUNT marked.
e2e_start_all_marked() {
  local count=$1
  shift
  e2e_start 25 80 /SFA "$@"
  e2e_wait_for "Line=1 "
  e2e_send M-F1
  e2e_wait_for "M=$count "
}

# e2e_operate KEY HINT QUESTION TARGET: the first item of the pull-down under KEY (HINT: its help
# line) on the marked files, with TARGET typed at QUESTION.
e2e_operate() {
  local key=$1 hint=$2 question=$3 target=$4
  e2e_send "$key"
  e2e_wait_for "$hint"
  e2e_send Enter
  e2e_wait_for "Spacebar marks and unmarks files."
  e2e_send Enter
  e2e_wait_for "$question"
  e2e_type "$target"
  e2e_send Enter
}

# e2e_copy_marked TARGET: Copy Normal of the marked files to TARGET.
e2e_copy_marked() { e2e_operate c "Perform the function with no special options." "for copying to." "$1"; }

# The pane's text, one line per row.
e2e_screen() { e2e_tmux capture-pane -p -t velta; }

# e2e_wait_for TEXT [SECONDS]: waits until TEXT (a fixed string) is on the screen.
e2e_wait_for() {
  local text=$1 limit=${2:-$E2E_TIMEOUT} i
  for ((i = 0; i < limit * 20; i++)); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  e2e_fail "\"$text\" did not appear within ${limit}s"
}

# e2e_wait_gone TEXT [SECONDS]: waits until TEXT is no longer on the screen.
e2e_wait_gone() {
  local text=$1 limit=${2:-$E2E_TIMEOUT} i
  for ((i = 0; i < limit * 20; i++)); do
    e2e_screen | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  e2e_fail "\"$text\" was still there after ${limit}s"
}

# e2e_send KEY...: tmux key names (Down, C-a, M-x, F1, S-Up, Escape, Enter).
e2e_send() { e2e_tmux send-keys -t velta "$@"; }
# e2e_type TEXT: the text typed literally.
e2e_type() { e2e_tmux send-keys -t velta -l -- "$1"; }

# e2e_resize ROWS COLS: the terminal takes a new size.
e2e_resize() { e2e_tmux resize-window -t velta -x "$2" -y "$1"; }

# e2e_steps "STEP STEP ...": a short script of blank-separated steps: "=TEXT" waits for TEXT on the
# screen, "@ROWS,COLS" resizes, "!SIG" sends velta the signal, anything else is a tmux key name.
e2e_steps() {
  local step pid steps
  read -ra steps <<<"$1"  # split on blanks only: "=Y/N?" is text, not a file pattern
  for step in "${steps[@]}"; do
    case $step in
      =*) e2e_wait_for "${step#=}" ;;
      @*,*) step=${step#@}; e2e_resize "${step%,*}" "${step#*,}" ;;
      !*)
        pid=$(e2e_pid)
        [ -n "$pid" ] || e2e_fail "velta's process not found"
        kill -s "${step#!}" "$pid" ;;
      *) e2e_send "$step" ;;
    esac
  done
}

# The process id of velta itself (the child of the pane's shell).
e2e_pid() {
  local shell
  shell=$(e2e_tmux display -p -t velta '#{pane_pid}')
  pgrep -P "$shell" -f "$E2E_VELTA" | head -n 1
}

# e2e_wait_exit [SECONDS]: waits for velta to end and prints its exit status.
e2e_wait_exit() {
  local limit=${1:-$E2E_TIMEOUT} i
  for ((i = 0; i < limit * 20; i++)); do
    if [ -f "$E2E_TMP/status" ]; then
      cat "$E2E_TMP/status"
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "velta did not end within ${limit}s"
}

# After velta ended: the terminal has its modes and its normal screen back.
e2e_assert_terminal_restored() {
  [ -f "$E2E_TMP/stty.after" ] || e2e_fail "velta has not ended"
  cmp -s "$E2E_TMP/stty.before" "$E2E_TMP/stty.after" ||
    e2e_fail "terminal modes differ after the run: $(cat "$E2E_TMP/stty.before") / $(cat "$E2E_TMP/stty.after")"
  [ "$(e2e_tmux display -p -t velta '#{alternate_on}')" = 0 ] || e2e_fail "still on the alternate screen"
  [ "$(e2e_tmux display -p -t velta '#{cursor_flag}')" = 1 ] || e2e_fail "the cursor is still hidden"
  [ ! -f "$E2E_TMP/recording" ] || e2e_assert_protocols_restored
}

# e2e_expect_screen_has TEXT...: every text is on the screen now.
e2e_expect_screen_has() {
  local screen t
  screen=$(e2e_screen)
  for t in "$@"; do
    grep -qF -- "$t" <<<"$screen" || e2e_fail "\"$t\" is not on the screen"
  done
}

# ---- what velta wrote: the terminal's modes it leaves and anything it leaves on the user's screen ----

# Waits until the recording holds the end of the run (the recorder writes a little behind the pane).
e2e_wait_recorded() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
    [ -f "$E2E_OUTPUT" ] && LC_ALL=C grep -aqF "[velta ended]" "$E2E_OUTPUT" && return 0
    sleep 0.05
  done
  e2e_fail "the recording of velta's output has no end"
}

# The control sequences of the recording, one a line: CSI, OSC, character-set choices, and the
# other two-byte escapes.
e2e_recorded_sequences() {
  LC_ALL=C grep -aoE $'\e\\[[0-?]*[ -/]*[@-~]|\e\\][^\a\e]*(\a|\e\\\\)|\e[()*+][0-9A-Za-z]|\e[^][()*+]' "$E2E_OUTPUT" || true
}

# The text of the recording after velta last left the alternate screen (all of it when it never
# entered one), without control sequences, carriage returns or blank lines.
e2e_recorded_text_after_exit() {
  LC_ALL=C awk -v RS=$'\e\\[\\?1049l' 'END { printf "%s", $0 }' "$E2E_OUTPUT" |
    LC_ALL=C sed -E $'s/\e\\[[0-?]*[ -/]*[@-~]//g; s/\e\\][^\a\e]*(\a|\e\\\\)//g; s/\e[()*+][0-9A-Za-z]//g; s/\e.//g' |
    LC_ALL=C tr -d '\000-\011\013-\037\177' | grep -v '^[[:space:]]*$' || true
}

# The terminal's protocols are as a program found them: no private mode of input, mouse, paste, focus
# or screen left set, the cursor shown, the kitty keyboard stack popped, modifyOtherKeys off, the
# cursor style reset to the terminal's own, attributes reset, and the terminal's own state (scrolling
# region, insert, origin, keypad and mouse modes) as a shell expects it.
e2e_assert_protocols_restored() {
  e2e_wait_recorded
  local seq body p flags n kitty=0 kittySet=0 otherKeys=0 keypad=0 sgrDirty=0 style=""
  local top bottom rows insert origin keypadFlag cursorKeys mouse
  local -A private=() ansi=()
  while IFS= read -r seq; do
    case $seq in
      $'\e[?'*[hl])
        body=${seq:3:${#seq}-4}
        for p in ${body//;/ }; do private[$p]=${seq: -1}; done ;;
      $'\e['[0-9]*[hl])
        body=${seq:2:${#seq}-3}
        for p in ${body//;/ }; do ansi[$p]=${seq: -1}; done ;;
      $'\e[>'*u) kitty=$((kitty + 1)) ;;
      $'\e[<'*u)
        n=${seq:3:${#seq}-4}
        kitty=$((kitty - ${n:-1}))
        ((kitty >= 0)) || kitty=0
        ((kitty > 0)) || kittySet=0 ;;
      $'\e[='*u)
        flags=${seq:3:${#seq}-4}
        flags=${flags%%;*}
        [ "${flags:-0}" = 0 ] && kittySet=0 || kittySet=1 ;;
      $'\e[>4m') otherKeys=0 ;;
      $'\e[>4;'*m)
        n=${seq:5:${#seq}-6}
        [ "${n:-0}" = 0 ] && otherKeys=0 || otherKeys=1 ;;
      $'\e['*' q') style=$seq ;;
      $'\e['[0-9\;]*m | $'\e[m')
        body=${seq:2:${#seq}-3}
        if [ -z "$body" ] || [ "$body" = 0 ]; then sgrDirty=0
        else
          for p in ${body//;/ }; do
            case $p in 0) sgrDirty=0 ;; 39 | 49 | 2[2-9]) ;; *) sgrDirty=1 ;; esac
          done
        fi ;;
      $'\e=') keypad=1 ;;
      $'\e>') keypad=0 ;;
    esac
  done < <(e2e_recorded_sequences)

  for p in 1 9 47 66 1000 1001 1002 1003 1004 1005 1006 1015 1047 1049 2004; do
    [ "${private[$p]:-l}" = l ] || e2e_fail "private mode $p is left set"
  done
  [ "${private[25]:-h}" = h ] || e2e_fail "the cursor is left hidden"
  [ "${private[7]:-h}" = h ] || e2e_fail "line wrapping is left off"
  [ "${ansi[4]:-l}" = l ] || e2e_fail "insert mode is left set"
  ((kitty == 0 && kittySet == 0)) || e2e_fail "the kitty keyboard flags are not popped"
  ((otherKeys == 0)) || e2e_fail "modifyOtherKeys is left on"
  ((keypad == 0)) || e2e_fail "the keypad is left in application mode"
  ((sgrDirty == 0)) || e2e_fail "character attributes are not reset"
  if [ -n "$style" ]; then
    local reset
    reset=$(tput -T "$E2E_TERM" Se 2>/dev/null || true)
    [ "$style" = "$reset" ] || [ "$style" = $'\e[0 q' ] || [ "$style" = $'\e[ q' ] ||
      e2e_fail "the cursor style is left as $(printf '%q' "$style")"
  fi
  # What the terminal itself keeps (a resize resets some of it, which the bytes cannot tell).
  local state
  state=$(e2e_tmux display -p -t velta \
    '#{scroll_region_upper} #{scroll_region_lower} #{pane_height} #{insert_flag} #{origin_flag} #{keypad_flag} #{keypad_cursor_flag} #{mouse_any_flag}')
  read -r top bottom rows insert origin keypadFlag cursorKeys mouse <<<"$state"
  ((top == 0 && bottom == rows - 1)) || e2e_fail "a scrolling region $top..$bottom of $rows rows is left"
  [ "$insert$origin$keypadFlag$cursorKeys$mouse" = 00000 ] ||
    e2e_fail "insert, origin, keypad, cursor-key or mouse mode left on: $insert$origin$keypadFlag$cursorKeys$mouse"
}

# e2e_assert_after_exit [LINE...]: after velta ended, the user's screen holds these lines and the
# harness's end line, nothing else, and velta wrote nothing else there.
e2e_assert_after_exit() {
  e2e_wait_recorded
  local expected="" line
  for line in "$@" "[velta ended]"; do expected+="$line"$'\n'; done
  local written shown
  written=$(e2e_recorded_text_after_exit)$'\n'
  [ "$written" = "$expected" ] || e2e_fail "written after leaving the screen:"$'\n'"$written"
  shown=$(e2e_screen | grep -v '^[[:space:]]*$' || true)$'\n'
  [ "$shown" = "$expected" ] || e2e_fail "the user's screen holds something else"
}
