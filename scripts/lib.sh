# Shared by the scripts: package list, install step and the builds.
VELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELTA_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev tmux attr strace)
# The fuzzing engine comes with clang's runtime libraries.
VELTA_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

velta_install_missing() {
  local missing=() p
  for p in "${VELTA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# velta_build DIR [cmake args...]
velta_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$VELTA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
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
# a replay of every fuzz corpus. Unoptimised: it builds fastest and the tests are short.
velta_build_asan() {
  velta_sanitizer_env
  velta_build "$VELTA_ROOT/build-asan" -DVELTA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
}

# The libFuzzer targets (clang); the tests are not needed there.
velta_build_fuzz() {
  velta_sanitizer_env
  velta_build "$VELTA_ROOT/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DVELTA_FUZZ=ON -DVELTA_TESTS=OFF
}

# velta_gtests DIR SEED: the unit and screen test programs of the build in DIR, each run whole with
# its tests in an order shuffled by SEED, so that a test leaning on what another left behind fails.
velta_gtests() {
  local dir=$1 seed=$2 t rc=0
  for t in unit_tests screen_tests; do
    echo "== $t (shuffled, seed $seed)"
    (cd "$dir" && LC_ALL=C "$dir/tests/$t" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1) || rc=1
  done
  return $rc
}
