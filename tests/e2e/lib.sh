# End-to-end harness: runs velta in a detached tmux session on a private tmux server (its own
# socket, so the user's server is never touched) and looks at the screen the way a user would.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start 25 80 [velta arguments...]   # starts velta in $E2E_FILES with drive C there
#   e2e_wait_for "text"                     # polls the screen until the text shows
#   e2e_send Down Down Space                # tmux key names; e2e_type for literal text
#   status=$(e2e_wait_exit)                 # velta's exit status
#   e2e_assert_terminal_restored            # modes and normal screen given back
#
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
mkdir -p "$E2E_FILES"

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_TMP/tmux.conf" "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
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
# stays open afterwards so that its screen can be read.
e2e_start() {
  local rows=$1 cols=$2
  shift 2
  local args="" a
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  cat >"$E2E_TMP/run.sh" <<RUN
cd $(printf '%q' "$E2E_FILES")
stty -g >$(printf '%q' "$E2E_TMP/stty.before")
VELTA_DRIVES=$(printf '%q' "$E2E_DRIVES") $(printf '%q' "$E2E_VELTA")$args
echo \$? >$(printf '%q' "$E2E_TMP/status.tmp")
stty -g >$(printf '%q' "$E2E_TMP/stty.after")
mv $(printf '%q' "$E2E_TMP/status.tmp") $(printf '%q' "$E2E_TMP/status")
echo "[velta ended]"
exec sleep 3600
RUN
  e2e_tmux new-session -d -s velta -x "$cols" -y "$rows" "bash $(printf '%q' "$E2E_TMP/run.sh")"
}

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
}

# e2e_expect_screen_has TEXT...: every text is on the screen now.
e2e_expect_screen_has() {
  local screen t
  screen=$(e2e_screen)
  for t in "$@"; do
    grep -qF -- "$t" <<<"$screen" || e2e_fail "\"$t\" is not on the screen"
  done
}
