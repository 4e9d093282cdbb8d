#!/usr/bin/env bash
# Every #include between subsystem folders points down the stack (the order of VELTA_LAYERS in
# CMakeLists.txt, top first). Settings and platform sit side by side at the bottom: settings may use
# the header-only helpers of platform, platform never uses settings. Prints each include that points
# up and fails if there is one.
set -uo pipefail
root=${VELTA_SOURCE_DIR:-$(cd "$(dirname "$0")/.." && pwd)}
layers=(control info exec ops sort view filelist fs menus console settings platform)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

bad=0
for from in "${layers[@]}"; do
  [ -d "$root/$from" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    to=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$hit")
    [ -n "${rank[$to]+x}" ] || continue
    [ "$to" = "$from" ] && continue
    if [ "${rank[$to]}" -le "${rank[$from]}" ]; then
      echo "${file#$root/}: $from reaches up to $to: ${hit#*#include }"
      bad=1
    fi
  done < <(grep -H '^#include "[a-z_]*/' "$root/$from"/*.h "$root/$from"/*.cpp \
             "$root/$from"/*/*.h "$root/$from"/*/*.cpp 2>/dev/null)
done
# The host layer's file services and terminal are two worlds: neither includes the other.
for pair in files:terminal terminal:files; do
  from=${pair%%:*} to=${pair##*:}
  while IFS= read -r hit; do
    echo "${hit#$root/}: platform/$from reaches into platform/$to"
    bad=1
  done < <(grep -H "^#include \"platform/$to/" "$root/platform/$from"/*.h "$root/platform/$from"/*.cpp 2>/dev/null)
done
[ $bad -eq 0 ] && echo "layers: every include points down"
exit $bad
