# velta killed outright (SIGKILL) while it copies big files to another drive, while it moves them
# there and while it copies them over older files: afterwards every file is whole at its source or at
# its target under its own name, never only as a part, an old target is either still there or
# replaced whole, and no half-written copy is left under any name. A copy in progress is an unnamed
# file in the target folder, which the kernel drops with the process.
#
# The same again with the target on an exFAT volume (as root, where a loop device and FUSE can be
# had): there is no unnamed file there, so a copy in progress is a hidden .velta-copy-PID-N beside
# its target, which a kill leaves behind, still hidden and never under the target's name.
source "$(dirname "$0")/lib.sh"

# Files big enough that the operation is still going when it is killed: one block of random bytes
# behind a header that tells the files apart.
count=6
size_mib=64
target="$E2E_TMP/target"
mkdir -p "$target"
E2E_DRIVES="C=$E2E_FILES;D=$target"
head -c $((size_mib << 20)) /dev/urandom >"$E2E_TMP/block"

make_files() {
  local i
  rm -rf "${E2E_FILES:?}"/* "${target:?}"/* "${target:?}"/.[!.]*
  for ((i = 1; i <= count; i++)); do
    { printf 'file %-10d\n' "$i"; cat "$E2E_TMP/block"; } >"$E2E_FILES/BIG$i.BIN"
  done
}

# Whole: the header of file i and the whole block after it, nothing more.
whole() {
  [ "$(head -c 16 "$1")" = "$(printf 'file %-10d' "$2")" ] && cmp -s -i 16:0 "$1" "$E2E_TMP/block"
}

# Waits until the first copy stands complete in the target folder, then kills velta at once.
kill_when_one_is_done() {
  local pid i
  named_staging=""
  pid=$(e2e_pid)
  [ -n "$pid" ] || e2e_fail "velta's process not found"
  for ((i = 0; i < 2000; i++)); do
    [ "$(head -c 4 "$target/BIG1.BIN" 2>/dev/null)" = "file" ] && break
    sleep 0.005
  done
  # While a copy is being written no name for it exists in the target folder (on exFAT only a
  # hidden temporary one).
  for f in "$target"/* "$target"/.[!.]*; do
    [ -e "$f" ] || continue
    case ${f##*/} in
      BIG[0-9].BIN) ;;
      .velta-copy-*) [ -n "$exfat" ] || named_staging=${f##*/} ;;
      *) named_staging=${f##*/} ;;
    esac
  done
  # What velta has open in the target folder just then: an unnamed file shows as "(deleted)".
  unnamed=$(ls -l "/proc/$pid/fd" 2>/dev/null | grep -cF "$target/#" || true)
  kill -KILL "$pid"
  e2e_wait_exit >/dev/null
}

# Every file whole where it is; none lost; nothing else in either folder. With "old" the target
# held an older file of each name before: it is still there whole unless the new one replaced it.
check_files() {
  local what=$1 old=${2:-} i at_source at_target done_count=0 f left_hidden=0
  for ((i = 1; i <= count; i++)); do
    at_source=0 at_target=0
    if [ -e "$E2E_FILES/BIG$i.BIN" ]; then
      whole "$E2E_FILES/BIG$i.BIN" "$i" || e2e_fail "$what: the source BIG$i.BIN was damaged"
      at_source=1
    fi
    if [ -n "$old" ] && [ "$(head -c 16 "$target/BIG$i.BIN" 2>/dev/null | tr -d "\\0")" = "old $i" ]; then
      :
    elif [ -e "$target/BIG$i.BIN" ]; then
      whole "$target/BIG$i.BIN" "$i" || e2e_fail "$what: BIG$i.BIN stands in the target only in part"
      at_target=1
      done_count=$((done_count + 1))
    elif [ -n "$old" ]; then
      e2e_fail "$what: the old BIG$i.BIN in the target is gone"
    fi
    ((at_source + at_target > 0)) || e2e_fail "$what: BIG$i.BIN is lost"
  done
  for f in "$E2E_FILES"/* "$E2E_FILES"/.[!.]* "$target"/* "$target"/.[!.]*; do
    [ -e "$f" ] || continue
    case ${f##*/} in
      BIG[0-9].BIN) ;;
      # Replacing takes a name for the finished copy for the moment before it is renamed over the old
      # file: a kill just then leaves that complete copy under this recognisable name.
      .velta-copy-*)
        if [ -n "$exfat" ]; then
          left_hidden=$((left_hidden + 1))
        else
          [ -n "$old" ] || e2e_fail "$what: ${f##*/} was left behind"
        fi
        ;;
      *) e2e_fail "$what: ${f##*/} was left behind" ;;
    esac
  done
  [ -n "$old" ] || [ -z "$named_staging" ] || e2e_fail "$what: a copy in progress had the name $named_staging"
  ((done_count < count)) || echo "note: the $what had finished before it was killed"
  # At most the one copy in progress was left, and only on exFAT.
  ((left_hidden <= 1)) || e2e_fail "$what: $left_hidden hidden temporaries were left behind"
  echo "$what killed with $done_count of $count files complete in the target, $unnamed unnamed file(s) open there," \
    "$left_hidden hidden temporary file(s) left"
}

# Starts velta, marks every file, runs the first item of the pull-down under key (hint: its help
# line) with target D:\ (question: its prompt), and kills velta once one file is done.
to_d_and_kill() {
  e2e_start_all_marked "$count"
  e2e_operate "$1" "$2" "$3" 'D:\'
  kill_when_one_is_done
}

# The three runs with the target in $target.
run_all() {
  # Copy: mark every file, Copy Normal to D:.
  make_files
  to_d_and_kill c "Perform the function with no special options." "for copying to."
  check_files copy

  # Move to another drive: a copy, then the source goes.
  e2e_new_run
  make_files
  to_d_and_kill m "Move the file and do not replace existing files." "Move marked files to?"
  check_files move

  # Copy over older files of the same names: each name holds the old file or the new one, whole.
  e2e_new_run
  make_files
  for ((i = 1; i <= count; i++)); do printf 'old %d' "$i" >"$target/BIG$i.BIN"; done
  to_d_and_kill c "Perform the function with no special options." "for copying to."
  check_files "copy over old files" old
}

exfat=""
run_all

# The same with the target on exFAT.
exfat_loop=""
exfat_down() {
  if [ -n "$exfat" ]; then umount "$exfat" 2>/dev/null || umount -l "$exfat" 2>/dev/null || true; fi
  if [ -n "$exfat_loop" ]; then losetup -d "$exfat_loop" 2>/dev/null || true; fi
  exfat="" exfat_loop=""
}
trap 'exfat_down; e2e_cleanup' EXIT
if [ "$(id -u)" = 0 ] && [ -w /dev/fuse ] && command -v mkfs.exfat >/dev/null && command -v mount.exfat-fuse >/dev/null &&
  truncate -s 1G "$E2E_TMP/exfat.img" && mkfs.exfat "$E2E_TMP/exfat.img" >/dev/null 2>&1 &&
  exfat_loop=$(losetup -f --show "$E2E_TMP/exfat.img" 2>/dev/null) && [ -n "$exfat_loop" ] &&
  mkdir -p "$E2E_TMP/exfat" && mount.exfat-fuse "$exfat_loop" "$E2E_TMP/exfat" >/dev/null 2>&1; then
  exfat="$E2E_TMP/exfat"
  target="$exfat"
  E2E_DRIVES="C=$E2E_FILES;D=$target"
  e2e_new_run
  run_all
  exfat_down
else
  exfat_down
  echo "note: no exFAT volume to be had here (needs root, a loop device and exfat-fuse): its runs were skipped"
fi
echo "ok"
