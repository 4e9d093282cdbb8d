#!/usr/bin/env bash
# Sorting 1,000,000 entries by Name, Path and Date against `sort -f` / `sort -n` over the same data.
# Prints, per key, our time, the peer's time and their ratio (goal: at most 1.0), and the cost of the
# thermometer as a share of the sort (goal: at most 2%).
#
#   bench/sort/run.sh [BUILD_DIR] [COUNT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
count=${2:-1000000}
bin=$build/bench/sort_bench
if [[ ! -x $bin ]]; then
    # The top-level project may not build the benchmarks: build this one by hand against the libraries.
    bin=$build/sort_bench_manual
    libs=()
    for s in platform settings fs filelist console view menus sort control ops exec info; do
        libs+=("$build/libv_$s.a")
    done
    c++ -std=c++20 -O2 -I"$here/../.." "$here/sort_bench.cpp" -o "$bin" \
        -Wl,--start-group "${libs[@]}" -Wl,--end-group $(pkg-config --libs ncursesw)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ours=$("$bin" "$count" "$work")

peer() {  # best of three, in seconds
    local best=999 t
    for _ in 1 2 3; do
        t=$( { TIMEFORMAT=%3R; time LC_ALL=C sort "$@" >/dev/null; } 2>&1 )
        best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
    done
    echo "$best"
}

printf '%-6s %10s %10s %8s %12s %10s\n' key ours peer ratio thermometer drawings
while read -r key plain shown drawings; do
    case $key in
        name) p=$(peer -f "$work/names.txt") ;;
        path) p=$(peer -f "$work/paths.txt") ;;
        date) p=$(peer -n "$work/dates.txt") ;;
    esac
    awk -v k="$key" -v o="$plain" -v s="$shown" -v p="$p" -v d="$drawings" 'BEGIN {
        ratio = (p > 0) ? o / p : 0
        cost = (o > 0) ? (s - o) / o * 100 : 0
        printf "%-6s %10.3f %10.3f %8.2f %11.1f%% %10d\n", k, o, p, ratio, cost, d }'
done <<< "$ours"
