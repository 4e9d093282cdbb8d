# An install into a fresh prefix: both programs, both manual pages and the helper folder land where
# they belong, the pages render, and the installed programs run from there.
set -euo pipefail
: "${VELTA_BINARY_DIR:?VELTA_BINARY_DIR must name the build directory}"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/velta-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$VELTA_BINARY_DIR" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in bin/velta bin/vlist; do [ -x "$prefix/$f" ] || fail "$f is not installed"; done
for f in share/man/man1/velta.1 share/man/man1/vlist.1; do [ -s "$prefix/$f" ] || fail "$f is not installed"; done
[ -s "$prefix/share/doc/velta/sample.pro" ] || fail "the sample profile is not installed"

# The helper folder, beside the installed program where it looks for it.
if [ -d "${VELTA_SOURCE_DIR:-}/exec/helpers" ]; then
  for f in "$VELTA_SOURCE_DIR"/exec/helpers/*; do
    name=$(basename "$f")
    [ -e "$prefix/bin/velta-helpers/$name" ] || fail "the helper $name is not installed"
    if [ -x "$f" ]; then [ -x "$prefix/bin/velta-helpers/$name" ] || fail "the helper $name lost its x bit"; fi
  done
fi

if command -v man >/dev/null; then
  page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/velta.1" 2>&1) || fail "man -l velta.1: $page"
  for t in "VELTA_DRIVES" "EXIT STATUS" "/PROFILE" "KEYS" "FILES"; do
    grep -qF -- "$t" <<<"$page" || fail "velta(1) does not tell \"$t\""
  done
  page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/vlist.1" 2>&1) || fail "man -l vlist.1: $page"
  grep -qF "vlist /etc /D /SN" <<<"$page" || fail "vlist(1) has no example"
  if man -l "$prefix/share/man/man1/velta.1" 2>&1 >/dev/null | grep -q "warning"; then
    fail "velta(1) renders with warnings"
  fi
else
  echo "man is not installed: the pages are not rendered"
fi

# The installed programs run from the prefix.
[ "$("$prefix/bin/vlist" --version)" = "VELTA 1.13" ] || fail "the installed vlist does not run"
files=$(mktemp -d "$prefix/files.XXXXXX")
touch "$files/one.txt"
out=$(cd / && "$prefix/bin/vlist" "$files" /D) || fail "the installed vlist cannot list a folder"
grep -q "one.txt" <<<"$out" || fail "the installed vlist lists: $out"
echo "ok"
