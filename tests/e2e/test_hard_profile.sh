# A profile built into a copy of velta with /PROFILE: the copy starts with the profile's keys, labels,
# colours and options and no profile file anywhere; files that are no velta program stay untouched.
source "$(dirname "$0")/lib.sh"

work=$E2E_TMP/work
mkdir -p "$work" "$E2E_TMP/config"
cat >"$work/my.pro" <<'PRO'
* rebind F1, recolour the label lines, sort by name descending, no banner
PF1 "Leave" QUIT
PF12 "Fruit" SORT NAME A
VCOLORPFKEYS RED YELLOW
DEFAULTSORT FD
LOGO N
PRO
cp "$E2E_VELTA" "$work/velta-copy"
cp "$work/velta-copy" "$work/before"

# Hard profiling needs no terminal and names what it does; no default profile may take part.
hp() { (cd "$work" && env -u VL_PRO XDG_CONFIG_HOME="$E2E_TMP/config" "$E2E_VELTA" "$@"); }
out=$(hp /PROFILE my.pro velta-copy) && status=0 || status=$?
[ "$status" = 0 ] || e2e_fail "/PROFILE ended with $status: $out"
[ "$out" = "I am profiling velta-copy with my.pro ... " ] || e2e_fail "unexpected output: $out"
# Exactly one stretch of the block changed, nothing else.
changed=$( { cmp -l "$work/before" "$work/velta-copy" || true; } | wc -l)
[ "$changed" -gt 0 ] && [ "$changed" -le 5644 ] || e2e_fail "$changed bytes changed"
[ "$(stat -c %s "$work/before")" = "$(stat -c %s "$work/velta-copy")" ] || e2e_fail "the copy changed size"

# The failure table: messages, statuses, and nothing written.
printf 'just text\n' >"$work/text"
cat "$work/before" "$work/before" >"$work/double"
cp "$work/before" "$work/readonly" && chmod 444 "$work/readonly"
check_refused() {  # expected status, target, expected output
  local want=$1 target=$2 text=$3 got out
  cp "$work/$target" "$work/$target.before" 2>/dev/null || true
  out=$(hp /PROFILE my.pro "$target") && got=0 || got=$?
  [ "$got" = "$want" ] || e2e_fail "/PROFILE on $target ended with $got, expected $want: $out"
  [ "$out" = "$text" ] || e2e_fail "/PROFILE on $target said: $out"
  if [ -f "$work/$target.before" ]; then cmp -s "$work/$target" "$work/$target.before" || e2e_fail "$target was changed"; fi
}
check_refused 255 text "I am profiling text with my.pro ... 
Marker not found translation process canceled
the marker is =>THE_PRO_OPTIONS"
check_refused 255 double "I am profiling double with my.pro ... 
Marker found more than once translation process canceled
the marker is =>THE_PRO_OPTIONS"
# A target that cannot be written is refused: no other file (a program named velta here) is tried.
cp "$work/before" "$work/velta"
check_refused 1 readonly "Program File readonly cannot be written, rc = 5"
check_refused 1 missing "Program File missing not found"
cmp -s "$work/velta" "$work/before" || e2e_fail "velta in the current folder was changed"
[ ! -e "$work/missing" ] || e2e_fail "a missing target was made"
rm "$work/velta"
out=$(hp /PROFILE none.pro velta-copy) && got=0 || got=$?
[ "$got" = 255 ] && [ "$out" = "Profile file none.pro not found" ] || e2e_fail "missing profile: $got $out"
out=$(hp /PROFILE my.pro) && got=0 || got=$?
[ "$got" = 1 ] || e2e_fail "/PROFILE with one name ended with $got"

# The profiled copy in a real terminal, with no profile file anywhere.
touch "$E2E_FILES/APPLE.TXT" "$E2E_FILES/PEAR.TXT"
E2E_VELTA=$work/velta-copy
E2E_VELTA_ENV=("XDG_CONFIG_HOME=$E2E_TMP/config")
e2e_start 25 80
e2e_wait_for "F1= Leave"
e2e_expect_screen_has "12= Fruit"
# Sorted by name descending: PEAR before APPLE.
screen=$(e2e_screen)
pear=$(grep -n "PEAR    .TXT" <<<"$screen" | cut -d: -f1)
apple=$(grep -n "APPLE   .TXT" <<<"$screen" | cut -d: -f1)
[ -n "$pear" ] && [ -n "$apple" ] && [ "$pear" -lt "$apple" ] || e2e_fail "not sorted by name descending"
# The label line in yellow on red: background 41, bright yellow foreground (93, or 33 with bold).
colours=$(e2e_tmux capture-pane -p -e -t velta | grep -F "Leave" || true)
grep -qE $'\e\\[([0-9;]*;)?41[;m]' <<<"$colours" && grep -qE $'\e\\[([0-9;]*;)?(93|33)[;m]' <<<"$colours" \
  || e2e_fail "label line not in yellow on red: $colours"
e2e_send F1
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "F1 ended with $status, expected 0"
e2e_assert_terminal_restored
echo "ok"
