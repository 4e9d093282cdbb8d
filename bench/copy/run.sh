#!/usr/bin/env bash
# The real copy action against cp on the same data, printed as ratios (goals: at most 1.1 for one
# large file, at most 1.5 for many small files in a tree):
#   - one file of SIZE_MB MiB (default 512): COPY NORMAL against cp --preserve=timestamps,xattr;
#   - FILES files of 4 KiB (default 20000) in 100 folders: SUBCOPY NORMAL against
#     cp -r --preserve=timestamps,xattr.
# Each side runs three times on fresh targets; the best time counts.
#
#   bench/copy/run.sh [BUILD_DIR] [SIZE_MB] [FILES] [WORK_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
size_mb=${2:-512}
files=${3:-20000}
bin=$build/bench/copy_bench
[[ -x $bin ]] || { echo "build $bin first (ninja -C $build copy_bench)" >&2; exit 2; }
work=$(mktemp -d "${4:-${TMPDIR:-/tmp}}/velta-copy-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/big" "$work/tree/src"
head -c $((size_mb * 1024 * 1024)) /dev/urandom > "$work/big/big.bin"
per=$((files / 100))
for d in $(seq 1 100); do
    mkdir -p "$work/tree/src/d$d"
    for f in $(seq 1 "$per"); do head -c 4096 /dev/zero > "$work/tree/src/d$d/f$f.dat"; done
done
sync

best() {  # best of three runs of "$@" (prints seconds); $clean runs before each
    local b=999 t
    for _ in 1 2 3; do
        eval "$clean"
        sync
        local s=$(date +%s.%N)
        "$@" >/dev/null
        local e=$(date +%s.%N)
        t=$(awk -v s="$s" -v e="$e" 'BEGIN { print e - s }')
        b=$(awk -v a="$b" -v x="$t" 'BEGIN { print (x < a ? x : a) }')
    done
    echo "$b"
}
ours() {  # best of three of the copy action's own time
    local b=999 t
    for _ in 1 2 3; do
        eval "$clean"
        sync
        t=$("$bin" "$work" "$@" | awk '{ print $1 }')
        b=$(awk -v a="$b" -v x="$t" 'BEGIN { print (x < a ? x : a) }')
    done
    echo "$b"
}

printf '%-28s %10s %10s %8s\n' case velta cp ratio
clean='rm -rf "$work/out"; mkdir -p "$work/out"'
o=$(ours "$work/big" 'COPY NORMAL C:\OUT')
p=$(best cp --preserve=timestamps,xattr "$work/big/big.bin" "$work/out/")
awk -v c="one ${size_mb} MiB file" -v o="$o" -v p="$p" 'BEGIN { printf "%-28s %10.3f %10.3f %8.2f\n", c, o, p, o / p }'

clean='rm -rf "$work/out"; mkdir -p "$work/out"'
o=$(ours "$work/tree/src" 'SUBCOPY NORMAL C:\OUT' /T)
p=$(best cp -r --preserve=timestamps,xattr "$work/tree/src" "$work/out/")
awk -v c="${files} files of 4 KiB, subcopy" -v o="$o" -v p="$p" 'BEGIN { printf "%-28s %10.3f %10.3f %8.2f\n", c, o, p, o / p }'
