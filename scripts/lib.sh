# Shared by the scripts: package list, install step and the build.
VELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELTA_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev tmux attr)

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
