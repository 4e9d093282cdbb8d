#!/usr/bin/env bash
# The real copy action against cp on the same data, printed as ratios (goals: at most 1.1 for one
# large file, and for many small files in a tree as a user meets it, in the pseudo-terminal):
#   - one file of SIZE_MB MiB (default 512): COPY NORMAL against cp --preserve=timestamps,xattr;
#   - FILES files of 4 KiB (default 20000) in 100 folders: SUBCOPY NORMAL against
#     cp -r --preserve=timestamps,xattr, headless and again in a pseudo-terminal of 80x25 with the
#     screen output read as a terminal takes it (pty_copy.py, from the Enter of the target prompt
#     to the completion message), the way a user meets it.
# Then what making the copies durable costs (goal: at most 1.5 against the same run with
# VELTA_NO_FLUSH=1, which leaves the flushes out), besides the peer tool's time:
#   - FILES files of 4 KiB in one folder on a tmpfs (SHM_DIR, default /dev/shm) moved to the disk of
#     WORK_DIR, another drive and file system: MOVE NORMAL against mv;
#   - the subcopy again over the tree it made before (every file replaced) against cp -r.
# The two sides take turns, ROUNDS times each (default 5), each into a new folder after a sync (no
# deletion between runs: the file system's clean-up after one would slow the next unevenly), velta
# first in odd rounds and the peer first in even ones, so that the disk's background work and the
# order fall on both alike; the medians count. In the pseudo-terminal, cp is typed into the same
# kind of terminal and timed from its Enter to its end.
#
#   bench/copy/run.sh [BUILD_DIR] [SIZE_MB] [FILES] [WORK_DIR] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
size_mb=${2:-512}
files=${3:-20000}
rounds=${5:-5}
bin=$build/bench/copy_bench
[[ -x $bin ]] || { echo "build $bin first (ninja -C $build copy_bench)" >&2; exit 2; }
work=$(mktemp -d "${4:-${TMPDIR:-/tmp}}/velta-copy-bench.XXXXXX")
shm=$(mktemp -d "${SHM_DIR:-/dev/shm}/velta-move-bench.XXXXXX")
trap 'rm -rf "$work" "$shm"' EXIT

mkdir -p "$work/big" "$work/tree/src"
head -c $((size_mb * 1024 * 1024)) /dev/urandom > "$work/big/big.bin"
block=$(head -c 4096 /dev/zero | tr '\0' 'x')
per=$((files / 100))
for d in $(seq 1 100); do
    mkdir -p "$work/tree/src/d$d"
    for f in $(seq 1 "$per"); do printf '%s' "$block" > "$work/tree/src/d$d/f$f.dat"; done
done
mkdir -p "$shm/template"
for f in $(seq 1 "$files"); do printf '%s' "$block" > "$shm/template/f$f.dat"; done
sync

run=0
fresh() {  # a new empty target folder, out$run
    run=$((run + 1))
    mkdir -p "$work/out$run" "$work/OUT$run"
    sync
}
seconds() {  # wall seconds of "$@"
    local s e
    s=$(date +%s.%N)
    "$@" >/dev/null
    e=$(date +%s.%N)
    awk -v s="$s" -v e="$e" 'BEGIN { print e - s }'
}
turns() { (( $1 % 2 )) && echo ours theirs || echo theirs ours; }  # who goes first in round $1
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare LABEL VELTA_ARGS... -- CP_ARGS...  (%OUT% in an argument stands for the run's target folder)
compare() {
    local label=$1 ours=() theirs=() o=() p=()
    shift
    while [[ $1 != -- ]]; do ours+=("$1"); shift; done
    shift
    theirs=("$@")
    local round side
    for round in $(seq 1 "$rounds"); do
        for side in $(turns "$round"); do
            fresh
            if [[ $side == ours ]]; then
                o+=("$("$bin" "$work" "${ours[@]//%OUT%/OUT$run}" | awk '{ print $1 }')")
            else
                p+=("$(seconds cp "${theirs[@]//%OUT%/out$run}")")
            fi
        done
    done
    rm -rf "$work"/out*
    local om pm
    om=$(printf '%s\n' "${o[@]}" | median)
    pm=$(printf '%s\n' "${p[@]}" | median)
    awk -v c="$label" -v o="$om" -v p="$pm" 'BEGIN { printf "%-28s %10.3f %10.3f %8.2f\n", c, o, p, o / p }'
}

printf '%-28s %10s %10s %8s   (medians of %d rounds, seconds)\n' case velta cp ratio "$rounds"
compare "one ${size_mb} MiB file" "$work/big" 'COPY NORMAL C:\%OUT%' -- \
    --preserve=timestamps,xattr "$work/big/big.bin" "$work/%OUT%/"
compare "${files} files of 4 KiB, subcopy" "$work/tree/src" 'SUBCOPY NORMAL C:\%OUT%' /T -- \
    -r --preserve=timestamps,xattr "$work/tree/src" "$work/%OUT%/"

# The same subcopy in a terminal.
velta=$build/velta
if [[ -x $velta ]] && command -v python3 >/dev/null; then
    o=() p=()
    for round in $(seq 1 "$rounds"); do
        for side in $(turns "$round"); do
            fresh
            if [[ $side == ours ]]; then
                o+=("$(python3 "$here/pty_copy.py" "$velta" "C=$work" "$work/tree/src" 'SUBCOPY NORMAL' "C:\\OUT$run" /T)")
            else
                p+=("$(python3 "$here/pty_copy.py" --peer "$work" \
                    cp -r --preserve=timestamps,xattr "$work/tree/src" "$work/out$run/")")
            fi
        done
    done
    rm -rf "$work"/out* "$work"/OUT*
    om=$(printf '%s\n' "${o[@]}" | median)
    pm=$(printf '%s\n' "${p[@]}" | median)
    awk -v c="${files} files, subcopy, 80x25 pty" -v o="$om" -v p="$pm" \
        'BEGIN { printf "%-28s %10.3f %10.3f %8.2f\n", c, o, p, o / p }'
fi

# flushcost LABEL PREPARE VELTA_DRIVES START_DIR VELTA_COMMAND [/T] -- PEER...
# PREPARE runs before every timed run with the run's target folder (OUT$run or out$run) and "velta"
# or "peer"; %OUT% in the other arguments stands for the target folder's name.
flushcost() {
    local label=$1 prepare=$2 drives=$3 start=$4 command=$5 o=() n=() p=() extra=()
    shift 5
    while [[ $1 != -- ]]; do extra+=("$1"); shift; done
    shift
    local theirs=("$@")
    for _ in $(seq 1 "$rounds"); do
        fresh
        "$prepare" "OUT$run" velta
        o+=("$("$bin" "${drives//%OUT%/OUT$run}" "$start" "${command//%OUT%/OUT$run}" "${extra[@]}" | awk '{ print $1 }')")
        fresh
        "$prepare" "OUT$run" velta
        n+=("$(VELTA_NO_FLUSH=1 "$bin" "${drives//%OUT%/OUT$run}" "$start" "${command//%OUT%/OUT$run}" "${extra[@]}" |
            awk '{ print $1 }')")
        fresh
        "$prepare" "out$run" peer
        p+=("$(seconds "${theirs[@]//%OUT%/out$run}")")
    done
    rm -rf "$work"/out* "$work"/OUT*
    local om nm pm
    om=$(printf '%s\n' "${o[@]}" | median)
    nm=$(printf '%s\n' "${n[@]}" | median)
    pm=$(printf '%s\n' "${p[@]}" | median)
    awk -v c="$label" -v o="$om" -v p="$pm" -v n="$nm" \
        'BEGIN { printf "%-28s %10.3f %10.3f %8.2f %10.3f %8.2f\n", c, o, p, o / p, n, o / n }'
}

# A full source folder on the tmpfs for the next move.
fresh_sources() {
    rm -rf "$shm/src"
    cp -r "$shm/template" "$shm/src"
    sync
}
# The tree the subcopy makes, already in the target: every file of the timed run replaces one.
old_tree() {
    if [[ $2 == velta ]]; then
        VELTA_NO_FLUSH=1 "$bin" "$work" "$work/tree/src" "SUBCOPY NORMAL C:\\$1" /T >/dev/null
    else
        cp -r "$work/tree/src" "$work/$1/"
    fi
    sync
}

echo
printf '%-28s %10s %10s %8s %10s %8s   (medians of %d rounds, seconds; flushes: velta / no-flush)\n' \
    case velta peer ratio no-flush flushes "$rounds"
flushcost "${files} files, move to a disk" fresh_sources "C=$shm;D=$work/%OUT%" "$shm/src" 'MOVE NORMAL D:\' -- \
    bash -c 'mv "$0"/* "$1"/' "$shm/src" "$work/%OUT%"
flushcost "${files} files, subcopy over" old_tree "$work" "$work/tree/src" 'SUBCOPY NORMAL C:\%OUT%' /T -- \
    cp -r --preserve=timestamps,xattr "$work/tree/src" "$work/%OUT%/"
