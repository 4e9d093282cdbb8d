# Esc stops a long copy. Between files it asks whether to stop after the file (the files copied so
# far stay, whole); inside one large file it stops at the next progress step and the file being
# copied is left out, with nothing of it in the target. The test switch slows every copy step so
# that the run is still going when Esc is typed.
source "$(dirname "$0")/lib.sh"

target="$E2E_TMP/target"
mkdir -p "$target"
E2E_DRIVES="C=$E2E_FILES;D=$target"
E2E_VELTA_ENV=(VELTA_FAULT=SlowStep:1:200)

# Marks every file and starts Copy Normal to D:\.
copy_all_to_d() {
  e2e_start_all_marked "$1"
  e2e_copy_marked 'D:\'
}

# Nothing in the target but whole copies of the named sources.
only_whole_copies() {
  local f
  for f in "$target"/* "$target"/.[!.]*; do
    [ -e "$f" ] || continue
    [ -e "$E2E_FILES/${f##*/}" ] || e2e_fail "${f##*/} was left in the target"
    cmp -s "$f" "$E2E_FILES/${f##*/}" || e2e_fail "${f##*/} stands in the target only in part"
  done
}

# Many files: Esc, then Stop at the question.
count=40
for ((i = 1; i <= count; i++)); do printf 'file %d\n' "$i" >"$E2E_FILES/F$(printf %03d "$i").TXT"; done
copy_all_to_d $count
for ((i = 0; i < 400; i++)); do [ -e "$target/F001.TXT" ] && break; sleep 0.02; done
e2e_send Escape
e2e_wait_for "Stop after this file?"
e2e_type s
e2e_wait_for "Copy operation was stopped"
done_count=$(find "$target" -name 'F*.TXT' | wc -l)
((done_count >= 1 && done_count < count)) || e2e_fail "$done_count of $count files copied after Stop"
only_whole_copies
# What was not copied stays marked.
e2e_send Down
e2e_wait_for "M=$((count - done_count)) "
echo "stopped after $done_count of $count files"

# One large file: Esc inside it, then Stop.
e2e_new_run
rm -f "$E2E_FILES"/* "$target"/*
# Real data, not a sparse file: a sparse copy moves only its data and is over at once.
head -c 160M /dev/zero > "$E2E_FILES/BIG.BIN"
copy_all_to_d 1
e2e_wait_for "Copying to"
e2e_send Escape
e2e_wait_for "Stop now (this file is not copied)?"
e2e_type s
e2e_wait_for "Copy operation was stopped"
[ -z "$(ls -A "$target")" ] || e2e_fail "the stopped copy left $(ls -A "$target") in the target"
pid=$(e2e_pid)
[ -z "$pid" ] || ! ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "$target/" || e2e_fail "a copy is still open in the target"
echo "ok"
