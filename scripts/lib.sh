# Shared by the scripts: package list, install step and the builds.
VELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELTA_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev tmux attr strace)
# The fuzzing engine comes with clang's runtime libraries.
VELTA_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# What each package is for, printed when it has to be installed.
declare -A VELTA_PACKAGE_REASONS=(
  [g++]="the C++ compiler"
  [cmake]="the build configuration"
  [ninja-build]="the build tool"
  [pkg-config]="finding the ncursesw library"
  [libncurses-dev]="the terminal screen library"
  [libgtest-dev]="the unit and screen tests"
  [tmux]="the end-to-end tests, which drive velta in a terminal"
  [attr]="the tests of extended attributes (setfattr, getfattr)"
  [clang]="the fuzz targets (libFuzzer)"
  [libclang-rt-14-dev]="the fuzzing engine and sanitizer runtimes for clang"
  [strace]="the tests that watch the system calls of a copy"
  [exfatprogs]="the tests on an exFAT volume (mkfs.exfat)"
  [exfat-fuse]="the tests on an exFAT volume (mount.exfat-fuse)"
)

velta_install_missing() {
  local missing=() p
  for p in "${VELTA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing missing packages with apt-get:"
  for p in "${missing[@]}"; do
    echo "   $p: ${VELTA_PACKAGE_REASONS[$p]:-needed by the build or the tests}"
  done
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# velta_build DIR [cmake args...]: every scripted build treats a warning as an error. Configured on
# each call, so a tree made by hand gets the same options.
velta_build() {
  local dir=$1; shift
  cmake -S "$VELTA_ROOT" -B "$dir" -G Ninja -DVELTA_WERROR=ON "$@" >/dev/null || return 1
  cmake --build "$dir" -j "$(nproc)"
}

# Sanitizer settings for every program run from a sanitizer or fuzz build: any finding ends the
# program with a failure, leaks included; the suppressions file holds the few reviewed exceptions.
velta_sanitizer_env() {
  [ -n "${VELTA_SANITIZER_ENV:-}" ] && return 0
  export VELTA_SANITIZER_ENV=1
  export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$VELTA_ROOT/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# The unit and screen tests under AddressSanitizer (leaks too) and UndefinedBehaviorSanitizer, plus
# a replay of every fuzz corpus. Unoptimised: it builds fastest and the tests are short. The
# benchmarks are never run there, so they are not built.
velta_build_asan() {
  velta_sanitizer_env
  velta_build "$VELTA_ROOT/build-asan" -DVELTA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DVELTA_BENCH=OFF
}

# The libFuzzer targets (clang); the tests are not needed there.
velta_build_fuzz() {
  velta_sanitizer_env
  velta_build "$VELTA_ROOT/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DVELTA_FUZZ=ON -DVELTA_TESTS=OFF \
    -DVELTA_BENCH=OFF
}

# velta_gtests DIR SEED: the unit and screen test programs of the build in DIR, each run whole with
# its tests in an order shuffled by SEED, so that a test leaning on what another left behind fails.
# The two programs run side by side (every test works in a folder of its own); each one's output is
# shown whole when both have ended.
velta_gtests() {
  local dir=$1 seed=$2 t rc=0 logs
  logs=$(mktemp -d) || return 1
  local -A pids=()
  for t in unit_tests screen_tests; do
    (cd "$dir" && LC_ALL=C "$dir/tests/$t" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1) \
      >"$logs/$t" 2>&1 &
    pids[$t]=$!
  done
  for t in unit_tests screen_tests; do
    wait "${pids[$t]}" || rc=1
    echo "== $t (shuffled, seed $seed)"
    cat "$logs/$t"
  done
  rm -rf "$logs"
  return $rc
}

# velta_stage NAME COMMAND...: runs COMMAND and notes how long it took for velta_stage_times.
VELTA_STAGE_NAMES=()
VELTA_STAGE_SECONDS=()
velta_stage() {
  local name=$1 start=$SECONDS rc
  shift
  "$@"
  rc=$?
  VELTA_STAGE_NAMES+=("$name")
  VELTA_STAGE_SECONDS+=($((SECONDS - start)))
  return $rc
}

velta_stage_times() {
  local i total=0
  echo "== time per stage"
  for i in "${!VELTA_STAGE_NAMES[@]}"; do
    printf '   %-28s %4dm%02ds\n' "${VELTA_STAGE_NAMES[$i]}" $((VELTA_STAGE_SECONDS[i] / 60)) \
      $((VELTA_STAGE_SECONDS[i] % 60))
    total=$((total + VELTA_STAGE_SECONDS[i]))
  done
  printf '   %-28s %4dm%02ds\n' "total" $((total / 60)) $((total % 60))
}
